#pragma once
#include <string>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/data/Reflect.h"

/// Moves its object back and forth along a local offset from its rest
/// position while it is enabled; enabled again, it starts over from rest.
class LocalMoveAnimation : public eng::Behaviour {
    ENG_REFLECTED(LocalMoveAnimation);

public:
    /// Shapes each half-cycle (time 0..1 to share of the way 0..1).
    eng::AnimationCurve animationCurve = eng::AnimationCurve::Linear(0, 0, 1, 1);
    /// Seconds one way.
    float duration = 1.0f;
    /// The offset from the rest position, in the parent's space.
    eng::Vector3 localTranslateAmount;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// The tag of this component's tween: the object's name and the game time it was created at.
    const std::string& ID() const { return ID_; }
    eng::Vector3 DefaultPosition() const { return defaultPosition; }

private:
    std::string ID_;
    bool firstTimeEnable = true;
    eng::Vector3 defaultPosition;
};
