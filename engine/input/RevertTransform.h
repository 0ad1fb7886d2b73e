#pragma once
#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/data/Reflect.h"

namespace eng {

/// Eases its transform's local rotation back to a target once told to, and
/// stops there. The target starts as the rotation the object had when it was
/// created, or, with `recordOnAwake` off, as `targetEulerAngles`.
class RevertTransform : public Behaviour {
    ENG_REFLECTED(RevertTransform);

public:
    Quaternion targetRotation;     ///< local rotation to ease back to
    float damping = 10.0f;         ///< how fast: the remaining turn shrinks by e^-damping per second
    float threshold = 0.01f;       ///< degrees: closer than this it snaps and stops
    bool recordOnAwake = true;     ///< take the rotation at creation as the first target
    Vector3 targetEulerAngles;     ///< the first target when recordOnAwake is off (degrees)

    void Awake() override;
    void Update() override;

    /// Starts easing back to the target.
    void Revert() { reverting_ = true; }
    /// Stops where it is.
    void StopRevert() { reverting_ = false; }
    bool reverting() const { return reverting_; }
    void SetTargetRotation(Quaternion q) { targetRotation = q; }

private:
    bool reverting_ = false;
};

}  // namespace eng
