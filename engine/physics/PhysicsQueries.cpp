// Ray casts and overlap tests against the Bullet world, filtered per collider
// by layer mask and trigger setting.
#include <algorithm>
#include <cmath>
#include <map>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace eng {
namespace {

using detail::FromBt;
using detail::ToBt;

/// Rays without a length limit still need an end point; past this nothing in a level lies.
constexpr float kLongestRay = 100000.0f;

// Sorts out candidates in two stages: MayAccept drops whole Bullet objects before the costly test,
// and Accepts decides for the single collider that was hit.
struct QueryFilter {
    int mask;
    bool hitTriggers;

    // The mask is shifted as unsigned so that layer 31 works like the others. With the default ray
    // mask ~(1 << 2), bit 2 is clear and a collider on layer 2 is refused.
    bool Accepts(const ColliderState* c) const {
        return c && ((static_cast<uint32_t>(mask) >> c->layer) & 1u) && (hitTriggers || !c->trigger);
    }
    // For a body this is only a rough test, as its group joins the layers of all its parts. Parts
    // on layers 0 and 3 give group 9; a mask of 8 lets the body through, and Accepts then refuses
    // the part on layer 0.
    bool MayAccept(const btBroadphaseProxy* proxy) const {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        switch (static_cast<ProxyKind>(o->getUserIndex())) {
            case ProxyKind::Collider: return Accepts(static_cast<const ColliderState*>(o->getUserPointer()));
            case ProxyKind::Body: return (static_cast<const BodyState*>(o->getUserPointer())->group & mask) != 0;
            default: return false;
        }
    }
};

// For a compound, Bullet reports the child's number in the triangle index. Without shape info
// there is no child to tell apart, and -1 says so.
int ChildIndexOf(const btCollisionWorld::LocalRayResult& r) {
    return r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
}

// Turns a Bullet hit into the public form. A collider that belongs to a body reports the body's
// transform, not its own.
RaycastHit MakeHit(const ColliderState& c, const btVector3& point, const btVector3& normal, float distance) {
    RaycastHit hit;
    hit.point = FromBt(point);
    // A zero normal is passed on as it is, since normalizing it would divide by zero.
    hit.normal = FromBt(normal.length2() > 0 ? normal.normalized() : normal);
    hit.distance = distance;
    hit.collider = c.collider;
    hit.rigidbody = c.owner ? c.owner->rb : nullptr;
    hit.transform = hit.rigidbody ? hit.rigidbody->transform() : c.collider->transform();
    return hit;
}

// Keeps the nearest accepted hit. Bullet offers only hits within the current closest fraction, and
// each accepted one lowers it, so the collider stored last is the nearest.
struct ClosestHit : btCollisionWorld::ClosestRayResultCallback {
    ClosestHit(const btVector3& from, const btVector3& to, QueryFilter f) : ClosestRayResultCallback(from, to), filter(f) {}
    QueryFilter filter;
    ColliderState* collider = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.MayAccept(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ColliderState* c = detail::ColliderOf(r.m_collisionObject, ChildIndexOf(r));
        // Returning the fraction unchanged leaves the ray at its length, so a refused part does
        // not hide what lies behind it.
        if (!filter.Accepts(c)) return m_closestHitFraction;
        collider = c;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

// Gathers every accepted hit in the order Bullet finds them, possibly several for one collider;
// RaycastAll sorts and thins them.
struct AllHits : btCollisionWorld::RayResultCallback {
    struct Hit {
        ColliderState* collider;
        btScalar fraction;
        btVector3 normal;
    };
    explicit AllHits(QueryFilter f) : filter(f) {}
    QueryFilter filter;
    std::vector<Hit> hits;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.MayAccept(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ColliderState* c = detail::ColliderOf(r.m_collisionObject, ChildIndexOf(r));
        if (!filter.Accepts(c)) return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        // Only the rotation applies to a normal; the position of the object plays no part.
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hits.push_back({c, r.m_hitFraction, n});
        // The fraction is never lowered, so colliders behind this one are still reported.
        return m_closestHitFraction;
    }
};

// Collects the colliders that touch the probe. One pair can yield several contact points, and the
// map drops the repeats because emplace leaves an existing id alone.
struct OverlapHits : btCollisionWorld::ContactResultCallback {
    OverlapHits(const btCollisionObject* p, QueryFilter f) : probe(p), filter(f) {}
    const btCollisionObject* probe;
    QueryFilter filter;
    std::map<uint64_t, ColliderState*> found;  // by id: a stable order

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.MayAccept(proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports points that are close but still apart; a positive distance means a
        // gap.
        if (cp.getDistance() > 0) return 0;
        // Bullet may hand over the pair in either order, so the side that is not the probe has to
        // be found, along with its matching child index.
        bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        ColliderState* c = detail::ColliderOf(other, probeFirst ? index1 : index0);
        if (filter.Accepts(c)) found.emplace(c->id, c);
        return 0;
    }
};

// Refuses rays that have no usable start, direction or length. Infinity is allowed as a maximum
// distance; NaN needs its own test because it passes !(maxDistance <= 0). The direction must be
// longer than about 1e-6.
bool ValidRay(Vector3 origin, Vector3 direction, float maxDistance) {
    return origin.IsFinite() && direction.IsFinite() && direction.sqrMagnitude() > 1e-12f && !(maxDistance <= 0) &&
           !std::isnan(maxDistance);
}

}  // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) {
    if (!ValidRay(origin, direction, maxDistance)) return false;
    // Attaches colliders added since the last step. Moved transforms are not read here; that takes
    // Sync.
    impl_->FlushStructure();
    // Also turns an infinite distance into a finite one, without which the end point could not be
    // computed.
    float length = std::min(maxDistance, kLongestRay);
    Vector3 dir = direction.normalized();
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    bool hitTriggers = triggers == QueryTriggerInteraction::UseGlobal ? queriesHitTriggers_ : triggers == QueryTriggerInteraction::Collide;
    ClosestHit cb(from, to, {layerMask, hitTriggers});
    impl_->world->rayTest(from, to, cb);
    if (!cb.hasHit() || !cb.collider) return false;
    // The direction was normalized, so the distance is in world units whatever length the caller
    // gave it: fraction 0.2 of a ray 50 long is 10.
    if (hit) *hit = MakeHit(*cb.collider, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction * length);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                                 QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    if (!ValidRay(origin, direction, maxDistance)) return out;
    impl_->FlushStructure();
    float length = std::min(maxDistance, kLongestRay);
    Vector3 dir = direction.normalized();
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    bool hitTriggers = triggers == QueryTriggerInteraction::UseGlobal ? queriesHitTriggers_ : triggers == QueryTriggerInteraction::Collide;
    AllHits cb({layerMask, hitTriggers});
    impl_->world->rayTest(from, to, cb);
    // One hit per collider, its nearest; then nearest first.
    std::sort(cb.hits.begin(), cb.hits.end(), [](const AllHits::Hit& a, const AllHits::Hit& b) {
        // Groups the hits by collider with the nearest first in each group, so the loop below can
        // keep the first of each run.
        return a.collider->id != b.collider->id ? a.collider->id < b.collider->id : a.fraction < b.fraction;
    });
    for (size_t i = 0; i < cb.hits.size(); ++i) {
        if (i > 0 && cb.hits[i].collider == cb.hits[i - 1].collider) continue;
        const auto& h = cb.hits[i];
        out.push_back(MakeHit(*h.collider, from.lerp(to, h.fraction), h.normal, h.fraction * length));
    }
    // Stable, so colliders at equal distance stay in the order of their ids.
    std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

namespace {

// Tests a temporary object that is never added to the world, so the shape and the probe may live
// on the stack. The result follows the ids, which means the order in which colliders were
// registered.
std::vector<Collider*> Overlap(PhysicsWorldImpl& impl, btCollisionShape& shape, const btTransform& pose, QueryFilter filter) {
    impl.FlushStructure();
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    OverlapHits cb(&probe, filter);
    impl.world->contactTest(&probe, cb);
    std::vector<Collider*> out;
    out.reserve(cb.found.size());
    for (auto& [id, c] : cb.found) out.push_back(c->collider);
    return out;
}

}  // namespace

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction triggers) {
    // Written as !(radius > 0) so that NaN is refused along with zero and negative values.
    if (!center.IsFinite() || !(radius > 0) || !std::isfinite(radius)) return {};
    btSphereShape sphere(radius);
    bool hitTriggers = triggers == QueryTriggerInteraction::UseGlobal ? queriesHitTriggers_ : triggers == QueryTriggerInteraction::Collide;
    return Overlap(*impl_, sphere, btTransform(btQuaternion::getIdentity(), ToBt(center)), {layerMask, hitTriggers});
}

std::vector<Collider*> PhysicsWorld::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask,
                                                QueryTriggerInteraction triggers) {
    if (!center.IsFinite() || !halfExtents.IsFinite() || !(halfExtents.x > 0 && halfExtents.y > 0 && halfExtents.z > 0)) return {};
    btBoxShape box(ToBt(halfExtents));
    // Half the smallest half extent and at most 0.02, so the margin stays inside a thin box: half
    // extents 1, 1 and 0.02 give 0.01.
    box.setMargin(std::min({halfExtents.x, halfExtents.y, halfExtents.z, 0.04f}) * 0.5f);
    bool hitTriggers = triggers == QueryTriggerInteraction::UseGlobal ? queriesHitTriggers_ : triggers == QueryTriggerInteraction::Collide;
    return Overlap(*impl_, box, detail::MakeTransform(center, orientation), {layerMask, hitTriggers});
}

}  // namespace eng
