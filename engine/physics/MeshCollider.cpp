/*
 * Describes a collider as the convex hull of its points, and tells whether an earlier description
 * still matches, point for point and in order.
 */
#include "engine/physics/MeshCollider.h"

ENG_COMPONENT(eng::MeshCollider) {
    base<eng::Collider>();
    field("points", &eng::MeshCollider::points);
}

namespace eng {

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::ConvexHull;
    s.points = points;
    return s;
}

bool MeshCollider::ShapeEquals(const ColliderShape& s) const {
    return s.kind == ColliderShape::Kind::ConvexHull && s.points == points;
}

}  // namespace eng
