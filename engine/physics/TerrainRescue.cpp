// Bodies that end up under a height field are lifted back onto it.
//
// A height field is a surface, not a solid: once a body's centre is below it
// (a kinematic body pressed it down, or the ground was raised over it) the
// contact normal points down and the body falls out of the world. Nothing may
// live under the ground in this engine, so such a body is put back on top.
#include "engine/core/GameObject.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/TerrainData.h"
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

}  // namespace

void PhysicsWorldImpl::KeepBodiesAboveTerrain() {
    for (auto& c : colliders) {
        if (!c->isTerrain || c->trigger || !c->object || !c->objectInWorld || !c->terrainData) continue;
        if (!static_cast<TerrainCollider*>(c->collider)->keepBodiesAbove) continue;
        const btCollisionObject* ground = c->object.get();
        const TerrainData& data = *c->terrainData;
        const Vector3 corner = c->collider->transform()->position();
        const Vector3 size = data.size();
        if (!(size.x > 0 && size.z > 0)) continue;
        for (auto& b : bodies) {
            // Kinematic bodies and bodies without gravity are placed by code on purpose.
            if (!b->inWorld || b->kinematic || !b->gravity || !b->body->isActive()) continue;
            btRigidBody* body = b->body.get();
            if (!FiltersMeet(body, ground)) continue;
            btTransform pose = body->getWorldTransform();
            const btVector3 centre = pose.getOrigin();
            const float nx = (centre.x() - corner.x) / size.x, nz = (centre.z() - corner.z) / size.z;
            if (nx < 0 || nx > 1 || nz < 0 || nz > 1) continue;
            // The same triangles the collider uses, without a ray per body.
            const btScalar surface = corner.y + data.GetInterpolatedHeight(nx, nz);
            if (centre.y() >= surface) continue;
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
