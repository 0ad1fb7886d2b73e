/*
 * Places collider geometry in the world and answers how far a point is from its surface and which
 * way is out. Make and MakeTerrain do the costly work once: they apply the scale, find the planes
 * of a hull and compute a world box. Distance then works from those stored values, taking the
 * point into the shape's unrotated frame for boxes and hulls and turning the normal back to world
 * space. The box is meant as a cheap first test by the caller, since Distance itself does not look
 * at it.
 */
#include "engine/fluid/FluidShape.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/TerrainData.h"

namespace eng {

namespace {

float MaxAbs(Vector3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }
float Axis(Vector3 v, int a) { return a == 0 ? v.x : (a == 1 ? v.y : v.z); }
Vector3 Unit(int a) { return a == 0 ? Vector3::right() : (a == 1 ? Vector3::up() : Vector3::forward()); }

// Finds the world box of a rotated box by adding the absolute parts of its three rotated half
// edges. Half extents (1, 2, 0.5) turned 90° about z give (2, 1, 0.5). Bounds takes the full size,
// hence the doubling.
Bounds RotatedBox(Vector3 center, Quaternion q, Vector3 half) {
    Vector3 ax = q * Vector3{half.x, 0, 0}, ay = q * Vector3{0, half.y, 0}, az = q * Vector3{0, 0, half.z};
    Vector3 e{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x), std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
              std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
    return Bounds(center, e * 2.0f);
}

}  // namespace

FluidShape FluidShape::Make(const ColliderShape& s, Vector3 position, Quaternion rotation, Vector3 scale) {
    FluidShape f;
    f.kind_ = s.kind;
    f.rotation_ = rotation;
    // The offset keeps the sign of the scale, so a mirrored object moves its shape to the other
    // side; sizes use absolute values and stay positive.
    f.center_ = position + rotation * Vector3::Scale(s.center, scale);
    Vector3 absScale{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            f.halfExtents_ = Vector3::Scale(s.size, absScale) * 0.5f;
            f.bounds_ = RotatedBox(f.center_, rotation, f.halfExtents_);
            break;
        case ColliderShape::Kind::Sphere:
            // A sphere stays a sphere under uneven scale by following the largest axis: scale (1,
            // -3, 2) triples the radius.
            f.radius_ = s.radius * MaxAbs(scale);
            f.bounds_ = Bounds(f.center_, Vector3::one() * (2.0f * f.radius_));
            break;
        case ColliderShape::Kind::Capsule: {
            f.axis_ = std::clamp(s.direction, 0, 2);
            // The radius follows the larger of the two cross axes, the length the capsule's own axis.
            float r = 0.0f;
            for (int a = 0; a < 3; ++a)
                if (a != f.axis_) r = std::max(r, std::fabs(Axis(scale, a)));
            f.radius_ = s.radius * r;
            // The height includes both round caps. Height 2 and radius 0.5 at scale 1 leave a half
            // segment of 0.5; when the caps use up the height it is 0 and the capsule acts as a
            // sphere.
            f.halfSegment_ = std::max(0.0f, s.height * std::fabs(Axis(scale, f.axis_)) * 0.5f - f.radius_);
            Vector3 half = Unit(f.axis_) * f.halfSegment_ + Vector3::one() * f.radius_;
            f.bounds_ = RotatedBox(f.center_, rotation, half);
            break;
        }
        case ColliderShape::Kind::ConvexHull: {
            std::vector<Vector3> pts;
            pts.reserve(s.points.size());
            // Scale is baked into the points while rotation is not, so the planes live in the
            // frame around center_ that Distance returns to.
            for (Vector3 p : s.points) pts.push_back(Vector3::Scale(p - s.center, scale));
            // Faces of the hull: every plane through three points with all points on one side.
            // Hulls here are small (tens of points), so the cubic search is cheap and needs no hull library.
            const size_t n = pts.size();
            Vector3 lo = n ? pts[0] : Vector3::zero(), hi = lo;
            for (Vector3 p : pts) {
                lo = Vector3::Min(lo, p);
                hi = Vector3::Max(hi, p);
            }
            // Tolerance grows with the hull: a diagonal of 2 gives 0.0002.
            const float eps = 1e-4f * std::max(1e-3f, (hi - lo).magnitude());
            for (size_t i = 0; i < n; ++i)
                for (size_t j = i + 1; j < n; ++j)
                    for (size_t k = j + 1; k < n; ++k) {
                        Vector3 nrm = Vector3::Cross(pts[j] - pts[i], pts[k] - pts[i]);
                        float len = nrm.magnitude();
                        // Three points on a line, or coinciding points, span no plane.
                        if (len < 1e-9f) continue;
                        nrm = nrm / len;
                        float d = Vector3::Dot(nrm, pts[i]);
                        bool pos = false, neg = false;
                        for (Vector3 p : pts) {
                            float side = Vector3::Dot(nrm, p) - d;
                            pos |= side > eps;
                            neg |= side < -eps;
                        }
                        // Points on both sides mean the plane cuts through the hull and is no
                        // face.
                        if (pos && neg) continue;
                        // Normals must point away from the points, because Distance reads a
                        // positive side as outside. Normal and offset flip together to describe
                        // the same plane.
                        if (pos) {
                            nrm = -nrm;
                            d = -d;
                        }
                        // A face with more than three corners is found repeatedly: the four
                        // corners of a cube's side give four triples but must leave one plane.
                        bool dup = false;
                        for (const Plane& pl : f.planes_)
                            if (Vector3::Dot(pl.n, nrm) > 0.9999f && std::fabs(pl.d - d) < eps) dup = true;
                        if (!dup) f.planes_.push_back({nrm, d});
                    }
            // A closed solid needs at least four faces; a flat point set yields at most two, one
            // per side.
            if (f.planes_.size() < 4) {
                // Flat or degenerate point sets act as their bounding box, like the physics world's fallback.
                f.kind_ = ColliderShape::Kind::Box;
                f.center_ = position + rotation * (Vector3::Scale(s.center, scale) + (lo + hi) * 0.5f);
                // The minimum of 0.05 makes a flat sheet 0.1 thick, so it still has an inside to
                // push out of.
                f.halfExtents_ = Vector3::Max((hi - lo) * 0.5f, Vector3::one() * 0.05f);
                f.planes_.clear();
                f.bounds_ = RotatedBox(f.center_, rotation, f.halfExtents_);
                break;
            }
            // Only the box moves to the middle of the points; center_ must stay where the planes
            // were measured from.
            f.bounds_ = RotatedBox(f.center_ + rotation * ((lo + hi) * 0.5f), rotation, (hi - lo) * 0.5f);
            break;
        }
        case ColliderShape::Kind::Terrain:
            break;  // needs the height field: MakeTerrain
    }
    return f;
}

FluidShape FluidShape::MakeTerrain(std::shared_ptr<const TerrainData> data, Vector3 corner) {
    FluidShape f;
    f.kind_ = ColliderShape::Kind::Terrain;
    f.center_ = corner;
    f.terrain_ = std::move(data);
    // Read through f.terrain_, as data has been moved from. Without data the size is zero and
    // Distance reports no surface.
    Vector3 size = f.terrain_ ? f.terrain_->size() : Vector3::zero();
    // Everything below the surface counts as inside, however deep, so nothing falls through.
    Vector3 mn{corner.x, corner.y - 1000.0f, corner.z};
    Vector3 mx{corner.x + size.x, corner.y + size.y, corner.z + size.z};
    f.bounds_.SetMinMax(mn, mx);
    return f;
}

bool FluidShape::Distance(Vector3 p, float& distance, Vector3& normal) const {
    switch (kind_) {
        case ColliderShape::Kind::Box: {
            Vector3 l = Quaternion::Inverse(rotation_) * (p - center_);
            // Distance past the face on each axis, negative when within it.
            Vector3 q{std::fabs(l.x) - halfExtents_.x, std::fabs(l.y) - halfExtents_.y, std::fabs(l.z) - halfExtents_.z};
            Vector3 outside = Vector3::Max(q, Vector3::zero());
            float out = outside.magnitude();
            Vector3 n;
            if (out > 0.0f) {
                // The nearest point may lie on a face, edge or corner. With half extents of 1 and
                // l = (4, -5, 0), outside is (3, 4, 0), the distance 5 and the normal (0.6, -0.8,
                // 0).
                n = Vector3{l.x < 0 ? -outside.x : outside.x, l.y < 0 ? -outside.y : outside.y,
                            l.z < 0 ? -outside.z : outside.z} / out;
                distance = out;
            } else {
                // Inside: leave through the nearest face.
                int a = (q.x > q.y && q.x > q.z) ? 0 : (q.y > q.z ? 1 : 2);
                float sign = Axis(l, a) < 0 ? -1.0f : 1.0f;
                n = Unit(a) * sign;
                distance = Axis(q, a);
            }
            normal = rotation_ * n;
            return true;
        }
        case ColliderShape::Kind::Sphere: {
            Vector3 d = p - center_;
            float m = d.magnitude();
            // At the very centre no direction exists, so up avoids dividing by zero.
            normal = m > 1e-7f ? d / m : Vector3::up();
            distance = m - radius_;
            return true;
        }
        case ColliderShape::Kind::Capsule: {
            Vector3 axis = rotation_ * Unit(axis_);
            // Clamping picks the nearest point of the inner segment, so beyond its ends the cap
            // acts as a sphere.
            float t = std::clamp(Vector3::Dot(p - center_, axis), -halfSegment_, halfSegment_);
            Vector3 d = p - (center_ + axis * t);
            float m = d.magnitude();
            normal = m > 1e-7f ? d / m : Vector3::up();
            distance = m - radius_;
            return true;
        }
        case ColliderShape::Kind::ConvexHull: {
            Vector3 l = Quaternion::Inverse(rotation_) * (p - center_);
            // The largest plane distance decides: inside all are negative and the largest belongs
            // to the nearest face. Make keeps at least four planes, so this start value is always
            // replaced.
            float best = -1e30f;
            Vector3 n = Vector3::up();
            for (const Plane& pl : planes_) {
                float s = Vector3::Dot(pl.n, l) - pl.d;
                if (s > best) {
                    best = s;
                    n = pl.n;
                }
            }
            // Outside near an edge this is a little short of the true distance, which only makes contact earlier.
            distance = best;
            normal = rotation_ * n;
            return true;
        }
        case ColliderShape::Kind::Terrain: {
            if (!terrain_) return false;
            Vector3 size = terrain_->size();
            float nx = (p.x - center_.x) / size.x, nz = (p.z - center_.z) / size.z;
            if (nx < 0.0f || nx > 1.0f || nz < 0.0f || nz > 1.0f) return false;
            float h = center_.y + terrain_->GetInterpolatedHeight(nx, nz);
            normal = terrain_->GetInterpolatedNormal(nx, nz);
            // Turns the vertical gap into one along the normal, treating the ground as locally
            // flat: 1 m above a 60° slope is 0.5 m away.
            distance = (p.y - h) * normal.y;
            return true;
        }
    }
    return false;
}

}  // namespace eng
