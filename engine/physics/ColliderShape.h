#pragma once
#include <vector>

#include "engine/core/Vector3.h"

namespace eng {

/// The geometry a collider asks the physics world for, in the collider's own
/// space before its transform's scale. The physics world compares it step by
/// step, so that edits of a collider's fields take effect on the next step.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, ConvexHull, Terrain };
    Kind kind = Kind::Box;
    Vector3 center;
    Vector3 size{1, 1, 1};  ///< box sides
    float radius = 0.5f;    ///< sphere and capsule
    float height = 2.0f;    ///< capsule, end to end
    int direction = 1;      ///< capsule axis: 0 x, 1 y, 2 z
    std::vector<Vector3> points;  ///< convex hull
    bool operator==(const ColliderShape&) const = default;
};

}  // namespace eng
