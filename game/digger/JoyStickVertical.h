#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"

class FullButton;
namespace eng {
class Transform;
}

/// The vertical stick model that mirrors the vertical on-screen widget: it
/// turns between two end rotations, snaps to the nearer end when let go and
/// relaxes towards its rest value while nobody holds it.
class JoyStickVertical : public eng::Behaviour {
    ENG_REFLECTED(JoyStickVertical);

public:
    float dampening = 4.0f;
    /// World rotations of these two are the stick's ends (value 0 and 1).
    eng::Ref<eng::Transform> minRot;
    eng::Ref<eng::Transform> maxRot;
    /// Raised with true when the stick snaps to its maximum end, false at its minimum.
    std::function<void(bool)> OnSnapping;

    void Start() override;
    void Update() override;

    /// Moves the stick at a rate: `value` × 3 per second.
    void SetRotation(float value);
    /// Places the stick at `value` (clamped to [0, 1]).
    void SetRotationByValue(float value);
    /// Sends the stick to the nearer end; 0.5 counts as the maximum.
    void SnapClosestAngle();

    bool IsRotate() const { return isRotate; }
    /// Letting go snaps the stick first.
    void SetIsRotate(bool value);
    float CurrentValue() const { return currentValue; }
    ::FullButton* FullButton() const { return fullButton.get(); }
    eng::Transform* TargetArm() const { return targetArm.get(); }

private:
    void Place();

    eng::Ref<eng::Transform> targetArm;
    bool isRotate = false;
    float currentValue = 0.5f;
    float defaultValue = 0.5f;
    eng::Ref<::FullButton> fullButton;
};
