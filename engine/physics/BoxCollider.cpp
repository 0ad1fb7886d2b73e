/*
 * Describes a box to the physics world from its reflected fields, which are read afresh on each
 * shape() call.
 */
#include "engine/physics/BoxCollider.h"

ENG_COMPONENT(eng::BoxCollider) {
    base<eng::Collider>();
    field("center", &eng::BoxCollider::center);
    field("size", &eng::BoxCollider::size);
}

namespace eng {

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    s.size = size;
    return s;
}

}  // namespace eng
