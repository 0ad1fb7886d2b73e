// Before each step (and query) the Bullet world is brought in line with the
// components: field edits, moved or reparented transforms, layer changes and
// terrain edits.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/TerrainData.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"
#include "engine/physics/detail/ShapeBuilder.h"

namespace eng {
namespace {

using detail::MakeTransform;

// Factor on the speed below which a body may fall asleep; ApplyBodyFields tells why.
constexpr btScalar kSleepWidening = 4;

// Folds the collision masks of all layers into one number, so that Sync can notice an edit to the
// layer matrix by a single comparison.
uint32_t MatrixHash() {
    uint32_t h = 2166136261u;
    for (int i = 0; i < Layers::kCount; ++i) h = (h ^ static_cast<uint32_t>(Layers::CollisionMask(i))) * 16777619u;
    return h;
}

// Tells whether the path recorded by Attach still exists. Each transform must still have the next
// one as its parent, and the last must be the body's own transform or, without a body, a root. For
// a path hand, arm, robot that is two parent checks and one for the end.
bool ChainIntact(const ColliderState& c, const BodyState* owner) {
    if (c.chain.empty()) return false;
    for (size_t i = 0; i + 1 < c.chain.size(); ++i)
        if (c.chain[i]->parent() != c.chain[i + 1]) return false;
    if (owner) return c.chain.back() == owner->rb->transform();
    return c.chain.back()->parent() == nullptr;
}

// The tolerance on position is 1e-5, squared here. A quaternion and its negative are the same
// rotation, so the dot product may be near 1 or -1.
bool SamePose(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > btScalar(1e-10)) return false;
    return std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1) < btScalar(1e-7);
}

/// Bullet damps by (1 - d)^dt; a drag as mainstream engines read it divides
/// the velocity by (1 + drag * dt) each step.
btScalar BulletDamping(float drag, float dt) {
    // The inverse of Bullet's formula. Drag 1 at dt 0.02 gives 1 - (1 / 1.02)^50, about 0.63, and
    // Bullet's (1 - 0.63)^0.02 then scales the velocity by about 1 / 1.02 each step. Zero,
    // negative or NaN input means no damping.
    if (!(drag > 0) || !(dt > 0)) return 0;
    return std::clamp(btScalar(1) - std::pow(btScalar(1) / (btScalar(1) + drag * dt), btScalar(1) / dt), btScalar(0), btScalar(1));
}

// Number of ancestors; a root has depth 0.
int DepthOf(const Transform* t) {
    int d = 0;
    for (const Transform* p = t->parent(); p; p = p->parent()) ++d;
    return d;
}

}  // namespace

// The first flush attaches what is waiting, so that the loops see complete states. The loops
// mostly queue structural changes, and the second flush carries them out before the world is used.
// Colliders go first, as they may mark dirty a body that SyncBody can then leave to its rebuild.
void PhysicsWorldImpl::Sync() {
    FlushStructure();
    if (uint32_t h = MatrixHash(); h != matrixHash) {
        matrixHash = h;
        RefreshAllFilters();
    }
    for (size_t i = 0; i < colliders.size(); ++i) SyncCollider(*colliders[i]);
    for (size_t i = 0; i < bodies.size(); ++i) SyncBody(*bodies[i]);
    FlushStructure();
}

// Compares the live fields with the copies in the state and makes the smallest change that covers
// the difference: on the collider's own object directly, or through a rebuild of its body.
void PhysicsWorldImpl::SyncCollider(ColliderState& c) {
    // Attach will read everything afresh, and until then the stored copies may be out of date.
    if (c.pendingAttach) return;
    Collider* col = c.collider;
    Transform* t = col->transform();
    const uint64_t version = t->version();
    const bool moved = version != c.transformVersion;

    // Terrain never belongs to a body, so the checks on owner and parts below do not apply to it.
    if (c.isTerrain) {
        SyncTerrain(c);
        if (moved) PlaceObject(c);
        c.transformVersion = version;
        c.layer = col->gameObject()->layer();
        return;
    }

    if (col->isTrigger != c.trigger || (moved && !ChainIntact(c, c.owner))) {
        // A different role or a different body: leave and come back.
        Reassign(c);
        return;
    }

    // The world scale can only have changed if the transform's version did.
    Vector3 scale = moved ? t->lossyScale() : c.scale;
    if (!col->ShapeEquals(c.geometry) || !(scale == c.scale)) {
        c.geometry = col->shape();
        c.scale = scale;
        BuildShape(c);
        if (c.object) {
            // Taken out and added again so that Bullet drops the pairs and contacts made with the
            // old shape. It is placed in between because the offset may have changed with the
            // shape.
            RemoveObject(c);
            c.object->setCollisionShape(c.shape.get());
            PlaceObject(c);
            AddObject(c);
        } else if (c.owner) {
            MarkDirty(*c.owner);
        }
    }

    const int layer = col->gameObject()->layer();
    if (layer != c.layer) {
        c.layer = layer;
        if (c.object) {
            // Bullet reads group and mask only when an object is added, so a new layer needs a new
            // entry.
            RemoveObject(c);
            AddObject(c);
        } else if (c.owner) {
            MarkDirty(*c.owner);
        }
    }

    if (!(PhysicsMaterial{col->friction, col->bounciness} == c.material)) {
        c.material = PhysicsMaterial{col->friction, col->bounciness};
        if (c.object) {
            c.object->setFriction(c.material.friction);
            c.object->setRestitution(c.material.bounciness);
        } else if (c.owner) {
            // A body has a single friction and bounciness, taken from its first part during the
            // rebuild.
            MarkDirty(*c.owner);
        }
    }

    if (!moved) return;
    c.transformVersion = version;
    if (c.object) {
        PlaceObject(c);
        return;
    }
    BodyState* b = c.owner;
    // A dirty body works out this pose in its rebuild, and a collider on the body's own object
    // cannot move relative to it; SyncBody handles that move.
    if (!b || b->dirty || t == b->rb->transform()) return;
    // A part on a child object: only a move relative to the body matters.
    Transform* bt = b->rb->transform();
    btTransform frame = MakeTransform(bt->position(), bt->rotation());
    btTransform rel = frame.inverse() * (MakeTransform(t->position(), t->rotation()) * btTransform(btQuaternion::getIdentity(), c.offset));
    // Usual when the whole body moved: the child's version changed but its place in the body did
    // not.
    if (SamePose(rel, c.relToBody)) return;
    c.relToBody = rel;
    if (b->compound) {
        for (int i = 0; i < b->compound->getNumChildShapes(); ++i)
            if (b->compound->getChildShape(i) == c.shape.get()) {
                // The centre of mass stays where the last rebuild put it, and the child is placed
                // relative to that, as in RebuildBody.
                btTransform toCom(btQuaternion::getIdentity(), -b->comOffset.getOrigin());
                b->compound->updateChildTransform(i, toCom * rel, true);
                break;
            }
        if (b->inWorld) world->updateSingleAabb(b->body.get());
    } else {
        // With one part the body's frame sits on the shape itself, so the part's new place is the
        // new offset and the body's pose has to be set again.
        b->comOffset = rel;
        TeleportBody(*b);
    }
}

// Tells apart two kinds of terrain edit: a change of data or layout calls for a new shape, while
// changed heights only need the bodies near them to be woken.
void PhysicsWorldImpl::SyncTerrain(ColliderState& c) {
    auto data = static_cast<TerrainCollider*>(c.collider)->data();
    if (data != c.terrainData || (data && data->layoutVersion() != c.terrainLayoutVersion)) {
        // New data or a new resolution or size: the field is made anew.
        RemoveObject(c);
        c.object.reset();
        Attach(c);
        return;
    }
    if (!data || data->heightsVersion() == c.terrainHeightsVersion) return;
    TerrainRegion region = data->HeightsChangedSince(c.terrainHeightsVersion);
    c.terrainHeightsVersion = data->heightsVersion();
    if (region.empty()) return;
    Vector3 corner = c.collider->transform()->position();
    Vector3 step = data->heightmapScale();
    // One cell of margin: the triangles next to the block changed too.
    btVector3 mn(corner.x + (region.x - 1) * step.x, corner.y - 1, corner.z + (region.y - 1) * step.z);
    btVector3 mx(corner.x + region.xMax() * step.x, corner.y + data->size().y + 1, corner.z + region.yMax() * step.z);
    WakeBodiesIn(mn, mx);
}

// Wakes the dynamic bodies whose broadphase boxes touch the given box. They are collected first
// and changed only after the tree has been walked.
void PhysicsWorldImpl::WakeBodiesIn(const btVector3& mn, const btVector3& mx) {
    struct Collect : btBroadphaseAabbCallback {
        std::vector<btBroadphaseProxy*> found;
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (o->getUserIndex() == static_cast<int>(ProxyKind::Body)) found.push_back(const_cast<btBroadphaseProxy*>(proxy));
            return true;
        }
    } collect;
    broadphase.aabbTest(mn, mx, collect);
    for (btBroadphaseProxy* proxy : collect.found) {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        BodyState* b = static_cast<BodyState*>(o->getUserPointer());
        if (b->kinematic) continue;
        // Resting contacts against the old ground would hold the body up in the air.
        b->body->activate(true);
        // Clears the cached contacts of the body's pairs, so the next step finds them again from
        // the new heights.
        world->getPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
    }
}

// Applies field edits first, since they may mark the body dirty; a dirty body gets its pose and
// version from the rebuild instead.
void PhysicsWorldImpl::SyncBody(BodyState& b) {
    ApplyBodyFields(b, false);
    if (b.dirty) return;
    Transform* t = b.rb->transform();
    const uint64_t version = t->version();
    if (version == b.transformVersion) return;
    b.transformVersion = version;
    TeleportBody(b);
    if (DepthOf(t) != b.depth) writeOrderDirty = true;
}

// Puts the Bullet body where its transform is, with the offset to the centre of mass added.
// Velocities are left alone.
void PhysicsWorldImpl::TeleportBody(BodyState& b) {
    Transform* t = b.rb->transform();
    btTransform pose = MakeTransform(t->position(), t->rotation()) * b.comOffset;
    // The caller has already stored the new version, so a bad position is logged once per change
    // and not at every step.
    if (!detail::IsFinite(pose.getOrigin())) {
        Log::Error("Rigidbody on '" + b.rb->name() + "' was moved to a position that is not a number; left where it was", b.rb);
        return;
    }
    b.body->setWorldTransform(pose);
    if (!b.kinematic) {
        // Kinematic bodies keep their previous pose so that the step derives
        // their velocity from the move and carries what rests on them.
        b.body->setInterpolationWorldTransform(pose);
        b.body->activate(true);
    }
    if (b.inWorld) world->updateSingleAabb(b.body.get());
}

// Carries the Rigidbody's fields over to Bullet where they differ from the copies in the state.
// With force set, as in AddBody and RebuildBody, it writes them all; without it, a change of mass,
// of isKinematic or of kinematicContacts only marks the body dirty, and the rebuild calls back
// with force.
void PhysicsWorldImpl::ApplyBodyFields(BodyState& b, bool force) {
    Rigidbody* rb = b.rb;
    float mass = rb->mass;
    // Catches zero, negative, infinite and NaN masses in one test. The message appears once, and
    // again only after a valid mass has been seen in between.
    if (!(std::isfinite(mass) && mass > 0)) {
        if (!b.warnedMass && !rb->isKinematic) {
            Log::Error("Rigidbody on '" + rb->name() + "': mass " + std::to_string(mass) +
                           " must be positive unless the body is kinematic; using 1",
                       rb);
            b.warnedMass = true;
        }
        mass = 1;
    } else {
        b.warnedMass = false;
    }
    if (rb->kinematicContacts != b.kinematicContacts) {
        // Which pairs exist is decided when the body enters the broadphase.
        b.kinematicContacts = rb->kinematicContacts;
        if (!force) {
            MarkDirty(b);
            // The fields not looked at yet still differ from their copies, and the forced pass of
            // the rebuild takes them over.
            return;
        }
    }
    if (force || mass != b.mass || rb->isKinematic != b.kinematic) {
        bool structural = !force && (rb->isKinematic != b.kinematic || mass != b.mass);
        b.mass = mass;
        b.kinematic = rb->isKinematic;
        if (structural) {
            MarkDirty(b);
            return;
        }
        btRigidBody& body = *b.body;
        if (b.kinematic) {
            body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // Bullet reads mass 0 as a body that no force or impact can move.
            body.setMassProps(0, btVector3(0, 0, 0));
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            body.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            btVector3 inertia(0, 0, 0);
            b.shapeInUse->calculateLocalInertia(mass, inertia);
            body.setMassProps(mass, inertia);
            // An ordinary wake-up call does not override DISABLE_DEACTIVATION, so a body that was
            // kinematic would never sleep again without the forced state.
            if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
        }
        body.updateInertiaTensor();
        force = true;
    }
    btRigidBody& body = *b.body;
    if (force || rb->useGravity != b.gravity) {
        b.gravity = rb->useGravity;
        int flags = body.getFlags();
        // Without this flag Bullet gives the body the world's gravity again whenever it is added,
        // which each rebuild does.
        body.setFlags(b.gravity ? (flags & ~BT_DISABLE_WORLD_GRAVITY) : (flags | BT_DISABLE_WORLD_GRAVITY));
        // Bullet stores gravity as a force, acceleration times mass, so the mass must be set
        // before this.
        body.setGravity(b.gravity ? world->getGravity() : btVector3(0, 0, 0));
        if (!b.kinematic) body.activate(true);
    }
    if (force || rb->drag != b.drag || rb->angularDrag != b.angularDrag) {
        b.drag = rb->drag;
        b.angularDrag = rb->angularDrag;
        float dt = Time::fixedDeltaTime();
        body.setDamping(BulletDamping(b.drag, dt), BulletDamping(b.angularDrag, dt));
    }
    if (force || rb->sleepThreshold != b.sleepThreshold) {
        b.sleepThreshold = rb->sleepThreshold;
        // Energy per kilogram to a speed (e = v^2 / 2), widened fourfold: resting
        // contacts on a height field twitch by a few centimetres per second now
        // and then, and a body must stay below the threshold for two seconds.
        btScalar speed = b.sleepThreshold > 0 ? std::sqrt(2 * b.sleepThreshold) * kSleepWidening : 0;
        body.setSleepingThresholds(speed, speed * btScalar(1.25));
    }
    if (force || rb->collisionDetectionMode != b.detection) {
        b.detection = rb->collisionDetectionMode;
        if (b.detection == CollisionDetectionMode::Continuous) {
            btVector3 mn, mx;
            b.shapeInUse->getAabb(btTransform::getIdentity(), mn, mx);
            btVector3 half = (mx - mn) * btScalar(0.5);
            // Half of the shape's thinnest side. For 0.5, a body that moves more than 0.5 in one
            // step is swept with a sphere of radius 0.4, which fits inside the shape. The lower
            // limit keeps a flat shape from giving 0, which would turn sweeping off.
            btScalar smallest = std::max(std::min({half.x(), half.y(), half.z()}), btScalar(0.001));
            body.setCcdMotionThreshold(smallest);
            body.setCcdSweptSphereRadius(smallest * btScalar(0.8));
        } else {
            body.setCcdMotionThreshold(0);
            body.setCcdSweptSphereRadius(0);
        }
    }
}

// Adds all objects and bodies to the world anew, because Bullet keeps the group and mask each was
// added with. Bodies go through a rebuild, which joins the masks of their parts again.
void PhysicsWorldImpl::RefreshAllFilters() {
    for (auto& c : colliders)
        if (c->objectInWorld) {
            RemoveObject(*c);
            AddObject(*c);
        }
    for (auto& b : bodies) MarkDirty(*b);
    FlushStructure();
}

// Puts bodies with fewer ancestors first, so that a walk through the list reaches a parent before
// any body below it. Equal depths keep the order in which the bodies were added. The depth is
// stored for SyncBody, which asks for a new sort when it changes.
void PhysicsWorldImpl::SortWriteOrder() {
    writeOrder.clear();
    for (auto& b : bodies) {
        b->depth = DepthOf(b->rb->transform());
        writeOrder.push_back(b.get());
    }
    std::stable_sort(writeOrder.begin(), writeOrder.end(), [](BodyState* x, BodyState* y) { return x->depth < y->depth; });
    writeOrderDirty = false;
}

}  // namespace eng
