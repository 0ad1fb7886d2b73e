#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"

/// A scene arrow that keeps turning, on the ground plane, towards a goal.
class DirectionArrow : public eng::Behaviour {
    ENG_REFLECTED(DirectionArrow);

public:
    eng::Ref<eng::Transform> finishPosition;
    eng::Ref<eng::Transform> PlayerPosition;
    /// Turn rate: the fraction of the remaining turn per second (1 or more per frame reaches it at once).
    float rotationSpeed = 50.0f;

    void Update() override;
};
