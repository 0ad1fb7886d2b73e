/*
 * Registers the sphere's fields and copies them unscaled into a ColliderShape; bad radii and scale
 * are dealt with in BuildConvexShape.
 */
#include "engine/physics/SphereCollider.h"

ENG_COMPONENT(eng::SphereCollider) {
    base<eng::Collider>();
    field("center", &eng::SphereCollider::center);
    field("radius", &eng::SphereCollider::radius);
}

namespace eng {

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

}  // namespace eng
