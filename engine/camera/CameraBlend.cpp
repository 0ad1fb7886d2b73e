/*
 * Turns the seconds since a camera change into a blend weight.
 */
#include "engine/camera/CameraBlend.h"

#include "engine/core/Mathf.h"

namespace eng {

float CameraBlend::Weight(float elapsed) const {
    if (IsCut()) return 1.0f;
    // IsCut has already returned for a time of 0 or less, so this division is sound. A quarter of
    // the way, EaseInOut gives 0.156, EaseIn 0.0625 and EaseOut 0.4375.
    float t = Mathf::Clamp01(elapsed / time);
    switch (style) {
        case CameraBlendStyle::EaseInOut: return t * t * (3.0f - 2.0f * t);
        case CameraBlendStyle::EaseIn: return t * t;
        case CameraBlendStyle::EaseOut: return t * (2.0f - t);
        case CameraBlendStyle::Linear: return t;
        case CameraBlendStyle::Cut: break;
    }
    return 1.0f;
}

}  // namespace eng
