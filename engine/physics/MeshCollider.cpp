#include "engine/physics/MeshCollider.h"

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
