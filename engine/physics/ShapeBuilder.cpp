/*
 * Turns a collider's description into a Bullet shape. BuildConvexShape makes the scale positive,
 * works out the centre offset and then builds the sphere itself or hands the other convex kinds to
 * a helper; unusable lengths are replaced on the way, so bad input gives a substitute shape rather
 * than null. Terrain goes through BuildTerrainShape for the shape and TerrainPose for its place,
 * and the two must agree on where the field's origin lies. ShapeVolume works on the finished
 * shapes.
 */
#include "engine/physics/detail/ShapeBuilder.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/TerrainData.h"
#include "engine/physics/detail/BulletMath.h"

namespace eng::detail {
namespace {

constexpr float kSmallest = 0.01f;
constexpr float kHullMargin = 0.01f;

std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

/// A positive, finite length; anything else is replaced and reported.
float SafeLength(float v, const std::string& owner, const char* what) {
    // NaN fails isfinite and zero fails the comparison, so both fall through: -2 becomes 2, while
    // 0, NaN and infinity become kSmallest.
    if (std::isfinite(v) && v > 0) return v;
    float fixed = (std::isfinite(v) && v < 0) ? -v : kSmallest;
    Log::Error(owner + ": " + what + " " + Num(v) + " must be positive; using " + Num(fixed));
    return fixed;
}

// Drops the sign and replaces zero or non-finite factors without a log line, so a mirrored object
// still gets positive dimensions.
float SafeScale(float s) { return std::isfinite(s) && s != 0 ? std::fabs(s) : kSmallest; }

std::unique_ptr<btCollisionShape> Box(Vector3 size, Vector3 scale, const std::string& owner) {
    Vector3 s{SafeLength(size.x, owner, "box size x"), SafeLength(size.y, owner, "box size y"),
              SafeLength(size.z, owner, "box size z")};
    // Bullet takes half extents, hence the 0.5: size 2 under scale 3 gives a half extent of 3.
    return std::make_unique<btBoxShape>(btVector3(s.x * scale.x, s.y * scale.y, s.z * scale.z) * 0.5f);
}

// The height counts the round caps, whereas Bullet wants only the cylinder between them, so both
// cap radii are taken off after scaling.
std::unique_ptr<btCollisionShape> Capsule(const ColliderShape& geometry, Vector3 scale, const std::string& owner) {
    int axis = geometry.direction;
    if (axis < 0 || axis > 2) {
        Log::Error(owner + ": capsule direction " + std::to_string(axis) + " is not 0 (x), 1 (y) or 2 (z); using 1");
        axis = 1;
    }
    float r = SafeLength(geometry.radius, owner, "capsule radius");
    float h = std::isfinite(geometry.height) ? std::max(geometry.height, 0.0f) : 0.0f;
    float along = scale[axis];
    // The modulo picks the two axes other than the capsule's own; for axis 1 they are 2 and 0. The
    // larger one scales the radius, as a capsule's cross-section must stay round.
    float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    float radius = r * across;
    // Radius 0.5 and height 2 under scale (1, 2, 1) leave 2 * 2 - 2 * 0.5 = 3. A height below the
    // diameter gives 0, which is a sphere.
    float cylinder = std::max(h * along - 2 * radius, 0.0f);
    switch (axis) {
        case 0: return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        case 2: return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        default: return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
}

std::unique_ptr<btCollisionShape> Hull(const ColliderShape& geometry, Vector3 scale, const std::string& owner) {
    // Starting inverted lets the first finite point set both bounds.
    btVector3 mn(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), mx = -mn;
    auto hull = std::make_unique<btConvexHullShape>();
    int finite = 0;
    for (const Vector3& p : geometry.points) {
        if (!p.IsFinite()) continue;
        btVector3 q(p.x * scale.x, p.y * scale.y, p.z * scale.z);
        // Passing false puts off the bounding box update, which recalcLocalAabb then does once for
        // all points.
        hull->addPoint(q, false);
        mn.setMin(q);
        mx.setMax(q);
        ++finite;
    }
    btVector3 extent = mx - mn;
    // Extents are measured after scaling, so a tiny scale can also make a hull count as flat.
    // Fewer than four points can't enclose a volume.
    bool flat = finite < 4 || extent.x() < 1e-4f || extent.y() < 1e-4f || extent.z() < 1e-4f;
    if (flat) {
        Log::Error(owner + ": convex mesh of " + std::to_string(geometry.points.size()) +
                   " points spans no volume; using a small box instead");
        return std::make_unique<btBoxShape>(btVector3(kSmallest, kSmallest, kSmallest));
    }
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    hull->setMargin(kHullMargin);
    // Known faces give hull-on-hull contacts a clipped face of points, which rests steadier.
    hull->initializePolyhedralFeatures();
    return hull;
}

}  // namespace

std::unique_ptr<btCollisionShape> BuildConvexShape(const ColliderShape& geometry, Vector3 rawScale, const std::string& owner,
                                                   btVector3& offset) {
    Vector3 scale{SafeScale(rawScale.x), SafeScale(rawScale.y), SafeScale(rawScale.z)};
    Vector3 c = geometry.center.IsFinite() ? geometry.center : Vector3::zero();
    // The raw scale keeps its sign here, so a mirrored object moves the centre to the other side:
    // centre 1 under scale -2 gives -2.
    offset = btVector3(c.x * rawScale.x, c.y * rawScale.y, c.z * rawScale.z);
    // A non-finite scale can still spoil the product, even with a finite centre.
    if (!IsFinite(offset)) offset.setZero();
    switch (geometry.kind) {
        case ColliderShape::Kind::Box: return Box(geometry.size, scale, owner);
        case ColliderShape::Kind::Sphere: {
            float r = SafeLength(geometry.radius, owner, "sphere radius");
            return std::make_unique<btSphereShape>(r * std::max({scale.x, scale.y, scale.z}));
        }
        case ColliderShape::Kind::Capsule: return Capsule(geometry, scale, owner);
        // Hull points are used relative to the object's origin, so the centre must not shift them.
        case ColliderShape::Kind::ConvexHull: offset.setZero(); return Hull(geometry, scale, owner);
        // A height field isn't convex; this kind gets the small box below, and its real shape
        // comes from BuildTerrainShape.
        case ColliderShape::Kind::Terrain: break;
    }
    return std::make_unique<btBoxShape>(btVector3(kSmallest, kSmallest, kSmallest));
}

std::unique_ptr<btCollisionShape> BuildTerrainShape(const TerrainData& data) {
    int res = data.heightmapResolution();
    // Heights stay normalised in [0, 1]; the scaling turns them into metres,
    // so the shape reads TerrainData's own array and an edit needs no rebuild.
    auto shape = std::make_unique<btHeightfieldTerrainShape>(res, res, data.heightsData(), btScalar(0), btScalar(1), 1, false);
    Vector3 s = data.heightmapScale();
    shape->setLocalScaling(btVector3(s.x, s.y, s.z));
    return shape;
}

btTransform TerrainPose(const TerrainData& data, Vector3 corner) {
    Vector3 size = data.size();
    // The height field's origin is the centre of its box.
    return btTransform(btQuaternion::getIdentity(), ToBt(corner + size * 0.5f));
}

// Exact for boxes, spheres and capsules; other shapes get the volume of their bounding box, which
// is at least that of the shape itself.
btScalar ShapeVolume(const btCollisionShape& shape) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            return 8 * h.x() * h.y() * h.z();
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            btScalar r = static_cast<const btSphereShape&>(shape).getRadius();
            return btScalar(4.0 / 3.0 * SIMD_PI) * r * r * r;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto& c = static_cast<const btCapsuleShape&>(shape);
            // Bullet's half height covers the cylinder only, so the two caps are added as one full
            // sphere.
            btScalar r = c.getRadius(), h = 2 * c.getHalfHeight();
            return SIMD_PI * r * r * h + btScalar(4.0 / 3.0 * SIMD_PI) * r * r * r;
        }
        default: {
            btVector3 mn, mx;
            shape.getAabb(btTransform::getIdentity(), mn, mx);
            btVector3 e = mx - mn;
            // The floor keeps the result above zero for a caller that divides by it.
            return std::max(e.x() * e.y() * e.z(), btScalar(1e-9));
        }
    }
}

}  // namespace eng::detail
