/*
 * Drives a Bullet dynamics world from the engine's fixed step and turns the results into transform
 * poses and contact reports. Bullet calls the filter and contact functions at the top during a
 * step; they find their way back to engine state through the user index and pointer stored on
 * collision objects and shapes. A step syncs engine state in, simulates, writes poses out, then
 * collects contacts, and each stage relies on the one before. PhysicsWorld is a thin front that
 * forwards to PhysicsWorldImpl, which holds the Bullet objects and the body and collider lists.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <string>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/TerrainData.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace eng {
namespace {

using detail::FromBt;

/// Points closer than this count as touching for collision reports; resting
/// contacts hover around zero, and a small allowance keeps them from flickering.
constexpr btScalar kContactOffset = 0.01f;

// Only an object of the Collider kind can be a trigger; a Body object counts as solid here. The
// kind must be tested before the cast, since the user pointer's type depends on it.
bool IsTriggerObject(const btCollisionObject* o) {
    if (o->getUserIndex() != static_cast<int>(ProxyKind::Collider)) return false;
    return static_cast<const ColliderState*>(o->getUserPointer())->trigger;
}

/// Two-way layer test plus the rules of which pairs matter at all: parts of
/// one body never meet; solid pairs need a dynamic body; trigger pairs need a body.
struct PairFilter : btOverlapFilterCallback {
    // Once a filter callback is installed, Bullet's pair cache asks it instead of doing its own
    // group and mask test, so that test has to be repeated here. Two triggers that both lack a
    // body are rejected, as is any pair whose parts share one.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        BodyState* b0 = detail::OwnerOf(o0);
        BodyState* b1 = detail::OwnerOf(o1);
        if (b0 && b0 == b1) return false;
        if (IsTriggerObject(o0) || IsTriggerObject(o1)) return b0 || b1;
        return SolidPairMeets(b0, b1);
    }
};

/// Compound parts carry their own layers; the body-level test above only
/// knows their union, so each child pair is checked against the matrix here.
bool ChildPairCollides(const btCollisionShape* s0, const btCollisionShape* s1) {
    auto* c0 = static_cast<const ColliderState*>(s0->getUserPointer());
    auto* c1 = static_cast<const ColliderState*>(s1->getUserPointer());
    if (!c0 || !c1) return true;
    return Layers::Collides(c0->layer, c1->layer);
}

/// Contacts against a height field take the ground's own normal and height.
/// Bullet tests each triangle on its own, and a body that sinks in between
/// triangles gets shoved sideways out of it; ground has an up side, so the
/// point is moved onto the surface above or below it instead.
bool GroundContact(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int, const btCollisionObjectWrapper* w1, int, int) {
    auto terrainOf = [](const btCollisionObject* o) -> const ColliderState* {
        if (o->getUserIndex() != static_cast<int>(ProxyKind::Collider)) return nullptr;
        auto* c = static_cast<const ColliderState*>(o->getUserPointer());
        return c->isTerrain && c->terrainData ? c : nullptr;
    };
    const btCollisionObject* o0 = w0->getCollisionObject();
    const btCollisionObject* o1 = w1->getCollisionObject();
    const ColliderState* ground = terrainOf(o1);
    const bool groundIsB = ground != nullptr;
    if (!ground) ground = terrainOf(o0);
    if (!ground) return false;
    const TerrainData& data = *ground->terrainData;
    const btTransform& groundPose = (groundIsB ? o1 : o0)->getWorldTransform();
    Vector3 size = data.size();
    // The pose's origin is the middle of the terrain box, while heights are looked up from its low
    // corner. With size (100, 20, 100) at the world origin the corner is (-50, -10, -50), so a
    // body point at x = 25 gives nx = 75 / 100 = 0.75. Only the origin is used, so the terrain is
    // taken as unrotated.
    btVector3 corner = groundPose.getOrigin() - detail::ToBt(size) * btScalar(0.5);
    btVector3 body = groundIsB ? cp.m_positionWorldOnA : cp.m_positionWorldOnB;
    float nx = (body.x() - corner.x()) / size.x, nz = (body.z() - corner.z()) / size.z;
    btVector3 surface(body.x(), corner.y() + data.GetInterpolatedHeight(nx, nz), body.z());
    btVector3 up = detail::ToBt(data.GetInterpolatedNormal(nx, nz));
    // Signed gap along the ground normal: positive above the surface, negative below. A point 0.2
    // under flat ground gives -0.2, which the solver reads as penetration to push out along the
    // normal.
    cp.m_distance1 = (body - surface).dot(up);
    if (groundIsB) {
        cp.m_normalWorldOnB = up;
        cp.m_positionWorldOnB = surface;
        // The local point has to move along with the world point, because Bullet recomputes world
        // positions from the local ones when it refreshes a manifold and would otherwise bring
        // back the old spot.
        cp.m_localPointB = groundPose.invXform(surface);
    } else {
        // Bullet's normal points from B towards A. Here the ground is A, so the upward normal is
        // negated to keep pushing the body up and the ground down.
        cp.m_normalWorldOnB = -up;
        cp.m_positionWorldOnA = surface;
        cp.m_localPointA = groundPose.invXform(surface);
    }
    return false;
}

// The bouncier surface wins. Bullet's default multiplies the two, so a 0.8 ball on a floor of 0
// would not bounce at all; here the pair gets 0.8.
btScalar CombineRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return std::max(a->getRestitution(), b->getRestitution());
}

}  // namespace

namespace detail {

// The child index matters only for compound bodies, where it picks the part that was hit. For
// other shapes it is ignored, since Bullet may put -1 or a triangle number there. Callers must
// expect null, which also comes back for an index outside the compound.
ColliderState* ColliderOf(const btCollisionObject* object, int childIndex) {
    switch (static_cast<ProxyKind>(object->getUserIndex())) {
        case ProxyKind::Collider: return static_cast<ColliderState*>(object->getUserPointer());
        case ProxyKind::Body: {
            const btCollisionShape* shape = object->getCollisionShape();
            if (shape->isCompound()) {
                auto* compound = static_cast<const btCompoundShape*>(shape);
                if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
                return static_cast<ColliderState*>(compound->getChildShape(childIndex)->getUserPointer());
            }
            return static_cast<ColliderState*>(shape->getUserPointer());
        }
        default: return nullptr;
    }
}

// Null means no body: either a static collider, or an object that carries neither of the two
// kinds.
BodyState* OwnerOf(const btCollisionObject* object) {
    switch (static_cast<ProxyKind>(object->getUserIndex())) {
        case ProxyKind::Body: return static_cast<BodyState*>(object->getUserPointer());
        case ProxyKind::Collider: return static_cast<ColliderState*>(object->getUserPointer())->owner;
        default: return nullptr;
    }
}

}  // namespace detail

// ------------------------------------------------------------------ impl

PhysicsWorldImpl::PhysicsWorldImpl() {
    world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &configuration);
    world->setGravity(btVector3(0, -9.81f, 0));
    // Static colliders only move when we move them, and we update their boxes then.
    world->setForceUpdateAllAabbs(false);
    filter = std::make_unique<PairFilter>();
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    // These four are Bullet globals, shared by every dynamics world in the process. Each
    // PhysicsWorldImpl sets the same functions, and they keep no state of their own, so several
    // worlds can exist side by side.
    gCompoundChildShapePairCallback = &ChildPairCollides;
    gCompoundCompoundChildShapePairCallback = &ChildPairCollides;
    gCalculateCombinedRestitutionCallback = &CombineRestitution;
    gContactAddedCallback = &GroundContact;
}

// Objects leave the Bullet world before their states are freed, as Bullet holds raw pointers to
// them. Clearing each component's state_ tells it that it no longer has a body or collider here;
// ~Rigidbody, for one, then skips RemoveBody. The Bullet world goes last, once nothing is
// registered in it.
PhysicsWorldImpl::~PhysicsWorldImpl() {
    contacts.Clear();
    for (auto& c : colliders) {
        if (c->objectInWorld) world->removeCollisionObject(c->object.get());
        c->objectInWorld = false;
        c->collider->state_ = nullptr;
    }
    for (auto& b : bodies) {
        if (b->inWorld) world->removeRigidBody(b->body.get());
        b->inWorld = false;
        b->rb->state_ = nullptr;
    }
    bodies.clear();
    colliders.clear();
    world.reset();
}

void PhysicsWorldImpl::Step(float dt) {
    Sync();
    for (auto& b : bodies) {
        // Remembered so that WriteBack still writes the final pose of a body that falls asleep
        // during this very step.
        b->awakeBeforeStep = b->inWorld && !b->kinematic && b->body->isActive();
        // The solver changes velocities on impact, so the approach speed needed for the contact
        // reports must be saved beforehand.
        b->velocityBeforeStep = b->body->getLinearVelocity();
    }
    // Zero substeps switches off Bullet's own time accumulator: one step of exactly dt is run,
    // with no interpolated poses.
    world->stepSimulation(dt, 0, dt);
    // Has to come before WriteBack, so that whatever it corrects reaches the transforms in this
    // step and not the next.
    KeepBodiesAboveTerrain();
    WriteBack();
    CollectContacts();
    contacts.FinishAndDispatch();
}

void PhysicsWorldImpl::WriteBack() {
    if (writeOrderDirty) SortWriteOrder();
    std::vector<BodyState*> written;
    // Parents first, so that a child's world pose is set against its parent's new one.
    for (BodyState* b : writeOrder) {
        if (b->kinematic || !b->inWorld) continue;
        // Skips bodies that slept through the whole step; their transforms already hold the pose.
        if (!b->awakeBeforeStep && !b->body->isActive()) continue;
        // Bullet's body frame sits at the centre of mass, so the offset is undone to get the
        // object's pose. With an offset of (0, 1, 0), no rotation and the body at (0, 5, 0), the
        // transform goes to (0, 4, 0).
        btTransform pose = b->body->getWorldTransform() * b->comOffset.inverse();
        Transform* t = b->rb->transform();
        if (!detail::IsFinite(pose.getOrigin()) || !std::isfinite(pose.getRotation().w())) {
            Log::Error("Rigidbody on '" + b->rb->name() + "' reached a pose that is not a number; put back where it was", b->rb);
            // The transform has not been written yet and still holds its earlier pose. The
            // velocities are cleared as well, or a bad value in them would spoil the pose again on
            // the next step.
            b->body->setLinearVelocity(btVector3(0, 0, 0));
            b->body->setAngularVelocity(btVector3(0, 0, 0));
            TeleportBody(*b);
            continue;
        }
        t->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()).normalized());
        written.push_back(b);
    }
    // Versions are read after all the poses are set, so each recorded number is the final one of
    // this pass.
    for (BodyState* b : written) b->transformVersion = b->rb->transform()->version();
}

// Reads the manifolds the step left in the dispatcher, so it must run before anything else changes
// them. Every touching point becomes one RawContact; points of the same collider pair carry the
// same ids.
void PhysicsWorldImpl::CollectContacts() {
    contacts.Begin();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const bool awake = o0->isActive() || o1->isActive();
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            ColliderState* c0 = detail::ColliderOf(o0, p.m_index0);
            ColliderState* c1 = detail::ColliderOf(o1, p.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const bool trigger = c0->trigger || c1->trigger;
            // Triggers need real overlap, solids only near contact: a gap of 0.005 is reported for
            // a solid pair but not for a trigger.
            if (p.getDistance() >= (trigger ? btScalar(0) : kContactOffset)) continue;
            // The broadphase filter is asked when a pair forms and the pair then stays cached, so
            // the rule is checked again against the bodies as they are now.
            if (!trigger && !SolidPairMeets(c0->owner, c1->owner)) continue;

            // Bullet may list a pair either way round; ordering by id gives it one identity. With
            // ids 7 and 3, a is always collider 3.
            const bool firstIs0 = c0->id < c1->id;
            ColliderState* a = firstIs0 ? c0 : c1;
            ColliderState* b = firstIs0 ? c1 : c0;
            detail::RawContact r;
            r.pair.idA = a->id;
            r.pair.idB = b->id;
            r.pair.a = a->handle;
            r.pair.b = b->handle;
            r.pair.trigger = trigger;
            r.pair.awake = awake;
            btVector3 va = a->owner ? a->owner->velocityBeforeStep : btVector3(0, 0, 0);
            btVector3 vb = b->owner ? b->owner->velocityBeforeStep : btVector3(0, 0, 0);
            // Bullet derives a kinematic body's velocity from its pose change during the step, so
            // it is read afterwards; contacts do not alter it.
            if (a->owner && a->owner->kinematic) va = a->owner->body->getLinearVelocity();
            if (b->owner && b->owner->kinematic) vb = b->owner->body->getLinearVelocity();
            // Velocity of b as seen from a: with a at rest and b falling at 5, this is (0, -5, 0).
            r.pair.relativeVelocity = vb - va;
            // Bullet's normal points from body 1 towards body 0.
            btVector3 normal = firstIs0 ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
            r.contact = {(p.getPositionWorldOnA() + p.getPositionWorldOnB()) * btScalar(0.5), normal, p.getDistance()};
            r.impulse = p.getAppliedImpulse();
            contacts.Add(r);
        }
    }
}

ColliderState* PhysicsWorldImpl::StateOf(const Collider* c) const { return c ? c->state_ : nullptr; }
BodyState* PhysicsWorldImpl::BodyOf(const Rigidbody* rb) const { return rb ? rb->state_ : nullptr; }

// ------------------------------------------------------------------ system

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<PhysicsWorldImpl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Current() {
    World* w = World::CurrentOrNull();
    return w ? &w->GetSystem<PhysicsWorld>() : nullptr;
}

// Meant for paths that leave the world, such as Rigidbody::OnDisable, where creating a physics
// system just to remove something from it would be wrong.
PhysicsWorld* PhysicsWorld::CurrentIfExists() {
    World* w = World::CurrentOrNull();
    return w ? w->FindSystem<PhysicsWorld>() : nullptr;
}

// After Shutdown neither the simulation nor the step count moves on.
void PhysicsWorld::FixedStep() {
    if (shutDown_) return;
    impl_->Step(Time::fixedDeltaTime());
    ++steps_;
}

void PhysicsWorld::Shutdown() {
    // Objects are torn down after this; their leaving must not report anything.
    shutDown_ = true;
    impl_->contacts.Clear();
}

void PhysicsWorld::SyncTransforms() { impl_->Sync(); }

Vector3 PhysicsWorld::gravity() const { return FromBt(impl_->world->getGravity()); }

void PhysicsWorld::SetGravity(Vector3 g) {
    // A gravity that is not finite would spread into the velocity and pose of every body it acts
    // on.
    if (!g.IsFinite()) {
        Log::Error("Physics gravity must be finite; keeping the old value");
        return;
    }
    impl_->world->setGravity(detail::ToBt(g));
    for (auto& b : impl_->bodies)
        if (b->inWorld && !b->kinematic) b->body->activate(true);
}

int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }
int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }

void PhysicsWorld::AddCollider(Collider* collider) { impl_->AddCollider(collider); }
void PhysicsWorld::RemoveCollider(Collider* collider) { impl_->RemoveCollider(collider); }
void PhysicsWorld::AddBody(Rigidbody* body) { impl_->AddBody(body); }
void PhysicsWorld::RemoveBody(Rigidbody* body) { impl_->RemoveBody(body); }

}  // namespace eng

namespace eng {

// Structural changes are flushed first, so the collider's state is current when it is looked up. A
// collider without a state, one still waiting to be attached, or one that is not terrain gets no
// height sync.
void PhysicsWorld::FlushTerrain(const TerrainCollider* collider) {
    impl_->FlushStructure();
    if (ColliderState* c = impl_->StateOf(static_cast<const Collider*>(collider))) {
        if (!c->pendingAttach && c->isTerrain) impl_->SyncTerrain(*c);
        impl_->FlushStructure();
    }
}

}  // namespace eng
