#pragma once
#include "engine/physics/Collider.h"

namespace eng {

/// A capsule `height` long end to end along `direction` (0 x, 1 y, 2 z).
class CapsuleCollider : public Collider {
    ENG_REFLECTED(CapsuleCollider);

public:
    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    ColliderShape shape() const override;
};

}  // namespace eng
