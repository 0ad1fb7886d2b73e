#pragma once
#include <memory>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/ColliderShape.h"

namespace eng {

class TerrainData;

/// A collider's geometry placed in the world, as the fluid sees it for one
/// step: a signed distance with a surface normal. Built from the same shape
/// description the physics world uses, so fluid and bodies meet the same walls.
class FluidShape {
public:
    /// Places `shape` at `position`/`rotation` with `scale` (the object's lossy scale).
    static FluidShape Make(const ColliderShape& shape, Vector3 position, Quaternion rotation, Vector3 scale);
    /// A height field whose corner is `corner` (rotation and scale do not apply, as for the physics world).
    static FluidShape MakeTerrain(std::shared_ptr<const TerrainData> data, Vector3 corner);

    /// Signed distance from `p` to the surface (negative inside) and the outward
    /// normal there; false when `p` is beyond the shape's reach (off a height field's edge).
    bool Distance(Vector3 p, float& distance, Vector3& normal) const;
    /// World box around the shape.
    const Bounds& bounds() const { return bounds_; }
    int index = 0;  ///< collider index the contacts carry

private:
    struct Plane {
        Vector3 n;
        float d;
    };
    ColliderShape::Kind kind_ = ColliderShape::Kind::Box;
    Vector3 center_;
    Quaternion rotation_ = Quaternion::identity();
    Vector3 halfExtents_;
    float radius_ = 0.0f;
    float halfSegment_ = 0.0f;
    int axis_ = 1;
    std::vector<Plane> planes_;
    std::shared_ptr<const TerrainData> terrain_;
    Bounds bounds_;
};

}  // namespace eng
