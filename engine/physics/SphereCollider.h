#pragma once
#include "engine/physics/Collider.h"

namespace eng {

/// A sphere; under non-uniform scale its radius follows the largest axis.
class SphereCollider : public Collider {
    ENG_REFLECTED(SphereCollider);

public:
    Vector3 center;
    float radius = 0.5f;

    ColliderShape shape() const override;
};

}  // namespace eng
