#pragma once
// Private to engine/physics: Bullet shapes from collider descriptions.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <string>

#include "engine/physics/ColliderShape.h"

namespace eng {
class TerrainData;
}

namespace eng::detail {

/// A convex shape at the collider's scale; `offset` receives the shape's
/// centre in the collider's (unscaled) space. Bad sizes are replaced by safe
/// ones with a log line naming `owner`.
std::unique_ptr<btCollisionShape> BuildConvexShape(const ColliderShape& geometry, Vector3 scale, const std::string& owner,
                                                   btVector3& offset);
/// A height field reading the data's heights in place.
std::unique_ptr<btCollisionShape> BuildTerrainShape(const TerrainData& data);
/// World pose of a height field whose corner is `corner`.
btTransform TerrainPose(const TerrainData& data, Vector3 corner);
/// Volume of a shape, for weighting centres of mass.
btScalar ShapeVolume(const btCollisionShape& shape);

}  // namespace eng::detail
