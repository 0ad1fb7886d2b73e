#pragma once
#include <string>

#include "engine/camera/CameraBlend.h"
#include "engine/core/Component.h"
#include "engine/data/Reflect.h"

namespace eng {

/// Blend settings of the main camera; put it on the object tagged
/// "MainCamera", with a CameraBlendOverride beside it for each pair of
/// cameras that blends differently. Without a brain, every change of live
/// camera eases in and out over 2 s.
class CameraBrain : public Behaviour {
    ENG_REFLECTED(CameraBrain);

public:
    CameraBlendStyle defaultBlendStyle = CameraBlendStyle::EaseInOut;
    float defaultBlendTime = 2.0f;  ///< seconds

    CameraBlend defaultBlend() const { return {defaultBlendStyle, defaultBlendTime}; }
    /// The blend used from camera `from` to camera `to` (scene object names):
    /// an exact pair first, then "from to any", then "any to to", then the default.
    CameraBlend BlendFor(const std::string& from, const std::string& to) const;
};

}  // namespace eng
