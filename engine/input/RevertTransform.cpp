/*
 * Turns an object back to a target rotation, easing towards it each frame while reverting_ is set.
 * Awake fixes the target; Update clears the flag on arrival.
 */
#include "engine/input/RevertTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

ENG_COMPONENT(eng::RevertTransform) {
    field("damping", &eng::RevertTransform::damping);
    field("threshold", &eng::RevertTransform::threshold);
    field("recordOnAwake", &eng::RevertTransform::recordOnAwake);
    field("targetEulerAngles", &eng::RevertTransform::targetEulerAngles);
}

namespace eng {

void RevertTransform::Awake() {
    targetRotation = recordOnAwake ? transform()->localRotation() : Quaternion::Euler(targetEulerAngles);
}

void RevertTransform::Update() {
    if (!reverting_) return;
    Transform* t = transform();
    Quaternion now = t->localRotation();
    if (Quaternion::Angle(now, targetRotation) <= threshold) {
        t->SetLocalRotation(targetRotation);
        reverting_ = false;
        return;
    }
    // Frame-rate independent: the same damping gives the same curve at any frame time.
    float k = 1.0f - std::exp(-std::max(damping, 0.0f) * Time::deltaTime());
    // With damping 5, one step of 0.1 s covers 39% of the angle; two of 0.05 s cover 22% each and
    // leave the same 61%.
    Quaternion next = Quaternion::Slerp(now, targetRotation, k);
    // Easing only ever nears the target, so the last bit is snapped.
    if (Quaternion::Angle(next, targetRotation) <= threshold) {
        next = targetRotation;
        reverting_ = false;
    }
    t->SetLocalRotation(next);
}

}  // namespace eng
