/*
 * Describes a capsule to the physics world from its reflected fields.
 */
#include "engine/physics/CapsuleCollider.h"

ENG_COMPONENT(eng::CapsuleCollider) {
    base<eng::Collider>();
    field("center", &eng::CapsuleCollider::center);
    field("radius", &eng::CapsuleCollider::radius);
    field("height", &eng::CapsuleCollider::height);
    field("direction", &eng::CapsuleCollider::direction);
}

namespace eng {

// Members a capsule does not use keep their defaults, so they cannot make two capsule shapes
// compare unequal.
ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}

}  // namespace eng
