#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/data/Reflect.h"
#include "game/digger/IInterectable.h"

/// A draggable target on an arm link: a horizontal drag turns it about its
/// local z axis between two bounds (right lowers the angle) and reports the
/// angle as a fraction of `maximumAngle`.
class ArmSelectable : public eng::Behaviour, public IInterectable {
    ENG_REFLECTED(ArmSelectable);

public:
    /// Degrees of turn per pixel of horizontal pointer movement.
    float multipiler = 1.0f;
    float maximumAngle = 50.0f;
    float minimumAngle = 0.0f;
    /// Raised on every drag step with the clamped angle / `maximumAngle` (0..1 when the minimum is 0).
    eng::Event<float> OnAngleChanged;

    void Awake() override;

    void StartHold(eng::Vector3 startPoint) override;
    void Dragging(eng::Vector3 delta) override;
    void StopHold(eng::Vector3 endPoint) override;

    /// The target's local z angle in degrees, read as -180..180 so that a bound
    /// below 0 (or an angle of 0 read back as 359.99) clamps the right way.
    float Angle() const;
};
