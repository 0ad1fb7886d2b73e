// Bodies that end up under a height field are lifted back onto it.
//
// A height field is a surface, not a solid: once a body's centre is below it
// (a kinematic body pressed it down, or the ground was raised over it) the
// contact normal points down and the body falls out of the world. Nothing may
// live under the ground in this engine, so such a body is put back on top.
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace eng {

namespace {

bool FiltersMeet(const btCollisionObject* a, const btCollisionObject* b) {
    const btBroadphaseProxy* pa = a->getBroadphaseHandle();
    const btBroadphaseProxy* pb = b->getBroadphaseHandle();
    if (!pa || !pb) return false;
    return (pa->m_collisionFilterGroup & pb->m_collisionFilterMask) != 0 &&
           (pb->m_collisionFilterGroup & pa->m_collisionFilterMask) != 0;
}

/// Height of the field's triangles straight above or below `x, z`, as Bullet
/// sees them; false outside the field.
bool SurfaceAt(const btCollisionObject* ground, const btVector3& groundMin, const btVector3& groundMax, btScalar x,
               btScalar z, btScalar& height) {
    btVector3 from(x, groundMax.y() + 1, z), to(x, groundMin.y() - 1, z);
    btCollisionWorld::ClosestRayResultCallback hit(from, to);
    btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
    btCollisionWorld::rayTestSingle(fromT, toT, const_cast<btCollisionObject*>(ground), ground->getCollisionShape(),
                                    ground->getWorldTransform(), hit);
    if (!hit.hasHit()) return false;
    height = from.y() + (to.y() - from.y()) * hit.m_closestHitFraction;
    return true;
}

}  // namespace

void PhysicsWorldImpl::KeepBodiesAboveTerrain() {
    for (auto& c : colliders) {
        if (!c->isTerrain || c->trigger || !c->object || !c->objectInWorld) continue;
        if (!static_cast<TerrainCollider*>(c->collider)->keepBodiesAbove) continue;
        const btCollisionObject* ground = c->object.get();
        btVector3 gMin, gMax;
        ground->getCollisionShape()->getAabb(ground->getWorldTransform(), gMin, gMax);
        for (auto& b : bodies) {
            // Kinematic bodies and bodies without gravity are placed by code on purpose.
            if (!b->inWorld || b->kinematic || !b->gravity || !b->body->isActive()) continue;
            btRigidBody* body = b->body.get();
            if (!FiltersMeet(body, ground)) continue;
            btTransform pose = body->getWorldTransform();
            const btVector3 centre = pose.getOrigin();
            if (centre.x() < gMin.x() || centre.x() > gMax.x() || centre.z() < gMin.z() || centre.z() > gMax.z()) continue;
            btScalar surface;
            if (!SurfaceAt(ground, gMin, gMax, centre.x(), centre.z(), surface) || centre.y() >= surface) continue;
            btVector3 bMin, bMax;
            body->getAabb(bMin, bMax);
            pose.setOrigin(centre + btVector3(0, surface - bMin.y(), 0));
            body->setWorldTransform(pose);
            body->setInterpolationWorldTransform(pose);
            btVector3 v = body->getLinearVelocity();
            if (v.y() < 0) v.setY(0);
            body->setLinearVelocity(v);
            body->setInterpolationLinearVelocity(v);
            world->updateSingleAabb(body);
            world->getPairCache()->cleanProxyFromPairs(body->getBroadphaseHandle(), &dispatcher);
        }
    }
}

}  // namespace eng
