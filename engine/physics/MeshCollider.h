#pragma once
#include <vector>

#include "engine/physics/Collider.h"

namespace eng {

/// The convex hull of a list of points in the object's space (a mesh's
/// vertices will do). Fewer than four points, or points that span no volume,
/// give a small box instead, with a log line.
class MeshCollider : public Collider {
    ENG_REFLECTED(MeshCollider);

public:
    std::vector<Vector3> points;

    ColliderShape shape() const override;
    bool ShapeEquals(const ColliderShape& s) const override;
};

}  // namespace eng
