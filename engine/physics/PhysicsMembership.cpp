// Which colliders and bodies are in the Bullet world, and how each collider
// is placed: as a part of its body's compound, or as an object of its own.
#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/TerrainData.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"
#include "engine/physics/detail/ShapeBuilder.h"

namespace eng {
namespace {

using detail::MakeTransform;
using detail::ToBt;

// Takes every copy of the pointer out of the list and keeps the order of the rest, which matters
// for a body's parts: the first one supplies the body's friction and bounciness. Nothing is
// deleted, and an absent value changes nothing.
template <class T>
void EraseValue(std::vector<T*>& v, T* value) {
    v.erase(std::remove(v.begin(), v.end(), value), v.end());
}

// Destroys the object along with its list entry, so other lists must have let go of the raw
// pointer first.
template <class T>
void EraseOwned(std::vector<std::unique_ptr<T>>& v, T* value) {
    auto it = std::find_if(v.begin(), v.end(), [&](const std::unique_ptr<T>& p) { return p.get() == value; });
    if (it != v.end()) v.erase(it);
}

std::string Who(const Component* c) { return std::string(c->typeName()) + " on '" + c->name() + "'"; }

/// Pose of the collider's shape in the world, without scale.
btTransform ShapeWorldPose(const ColliderState& c) {
    Transform* t = c.collider->transform();
    return MakeTransform(t->position(), t->rotation()) * btTransform(btQuaternion::getIdentity(), c.offset);
}

}  // namespace

// ------------------------------------------------------------------ colliders

void PhysicsWorldImpl::AddCollider(Collider* col) {
    // A set state_ marks the collider as registered, so a second call changes nothing.
    if (!col || col->state_) return;
    auto state = std::make_unique<ColliderState>();
    ColliderState& c = *state;
    c.collider = col;
    c.handle = col->handle();
    c.id = nextId++;
    c.isTerrain = dynamic_cast<TerrainCollider*>(col) != nullptr;
    col->state_ = &c;
    colliders.push_back(std::move(state));
    // Fields are read when it is attached, so that values set right after
    // AddComponent count from the start.
    c.pendingAttach = true;
    pendingAttach.push_back(&c);
}

// Takes the collider out of whatever holds it, then destroys its state. The pending list must lose
// its entry too, or the next flush would follow a dangling pointer.
void PhysicsWorldImpl::RemoveCollider(Collider* col) {
    ColliderState* c = StateOf(col);
    if (!c) return;
    contacts.Forget(c->id);
    if (c->pendingAttach) EraseValue(pendingAttach, c);
    // Asked before Detach, which clears the owner and the parts entry that this test reads.
    bool wasPart = c->owner && std::find(c->owner->parts.begin(), c->owner->parts.end(), c) != c->owner->parts.end();
    Detach(*c);
    if (wasPart && c->shape) retiredShapes.push_back(std::move(c->shape));  // the body holds it until its rebuild
    col->state_ = nullptr;
    EraseOwned(colliders, c);
}

// Makes c.shape anew from the geometry and scale stored in the state, so callers set those first.
// Afterwards they must hand the new shape to the collider's object or mark its body dirty, because
// the next flush frees the retired one.
void PhysicsWorldImpl::BuildShape(ColliderState& c) {
    // A body or object may still hold the old shape until it is rebuilt.
    if (c.shape) retiredShapes.push_back(std::move(c.shape));
    if (c.isTerrain) {
        auto data = static_cast<TerrainCollider*>(c.collider)->data();
        c.terrainData = data;
        // The old shape has been moved out by now, so c.shape is empty and Attach makes no object.
        if (!data) return;
        c.shape = detail::BuildTerrainShape(*data);
        c.terrainLayoutVersion = data->layoutVersion();
        c.terrainHeightsVersion = data->heightsVersion();
        c.offset.setZero();
    } else {
        c.shape = detail::BuildConvexShape(c.geometry, c.scale, Who(c.collider), c.offset);
    }
    c.shape->setUserPointer(&c);
}

// Copies the collider's fields into its state, climbs to the nearest registered body and settles
// the role. A solid collider below a body becomes one of its parts and gets no object; a trigger,
// a terrain or a collider without a body gets an object of its own.
void PhysicsWorldImpl::Attach(ColliderState& c) {
    c.pendingAttach = false;
    Collider* col = c.collider;
    Vector3 scale = col->transform()->lossyScale();
    // A shape kept through a Reassign is used again when geometry and scale are unchanged; terrain
    // is built anew each time.
    if (!c.shape || c.isTerrain || !col->ShapeEquals(c.geometry) || !(scale == c.scale)) {
        c.geometry = col->shape();
        c.scale = scale;
        BuildShape(c);
    }
    c.trigger = col->isTrigger;
    c.material = PhysicsMaterial{col->friction, col->bounciness};
    c.layer = col->gameObject()->layer();
    c.chain.clear();
    c.owner = nullptr;
    // The chain records each transform from the collider up to its body, or up to the root if
    // there is none. ChainIntact compares it with the live hierarchy later to notice a new parent
    // anywhere along the way.
    for (Transform* t = c.collider->transform(); t; t = t->parent()) {
        c.chain.push_back(t);
        if (c.isTerrain) continue;  // a height field is always static ground
        // A Rigidbody that is not registered has no state, so the climb goes on past it.
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->state_) {
            c.owner = rb->state_;
            break;
        }
    }
    c.transformVersion = c.collider->transform()->version();
    // Parts enter the world through the rebuild of their body, which the dirty mark brings about.
    if (c.owner && !c.trigger) {
        c.owner->parts.push_back(&c);
        MarkDirty(*c.owner);
        return;
    }
    if (c.owner) c.owner->triggers.push_back(&c);
    if (!c.shape) return;  // a terrain collider without data waits for some
    c.object = std::make_unique<btCollisionObject>();
    // The user index says which type the user pointer has; query filters read it before they cast.
    c.object->setUserIndex(static_cast<int>(ProxyKind::Collider));
    c.object->setUserPointer(&c);
    c.object->setCollisionShape(c.shape.get());
    int flags = c.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    flags |= c.owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTerrain) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;  // ground contacts, see PhysicsWorld.cpp
    c.object->setCollisionFlags(flags);
    // Carried triggers keep testing while their body sleeps; static ones wait for bodies to come by.
    c.object->forceActivationState(c.owner ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    c.object->setFriction(c.material.friction);
    c.object->setRestitution(c.material.bounciness);
    // Placed before it is added, so that Bullet works out the broadphase box at the right pose.
    PlaceObject(c);
    AddObject(c);
}

// Undoes Attach but keeps the shape and the pending flag. On a collider that is not attached each
// step finds nothing to do.
void PhysicsWorldImpl::Detach(ColliderState& c) {
    if (c.owner) {
        EraseValue(c.owner->triggers, &c);
        auto& parts = c.owner->parts;
        if (std::find(parts.begin(), parts.end(), &c) != parts.end()) {
            // The body keeps using the shape until its rebuild, which comes
            // before the next step or query; the shape itself stays ours.
            EraseValue(parts, &c);
            MarkDirty(*c.owner);
        }
    }
    RemoveObject(c);
    c.object.reset();
    c.owner = nullptr;
}

// Detaches now and attaches again at the next flush, when the fields and the hierarchy are read
// afresh. The flag keeps a collider from being listed twice.
void PhysicsWorldImpl::Reassign(ColliderState& c) {
    Detach(c);
    if (!c.pendingAttach) {
        c.pendingAttach = true;
        pendingAttach.push_back(&c);
    }
}

void PhysicsWorldImpl::PlaceObject(ColliderState& c) {
    if (!c.object) return;
    if (c.isTerrain) {
        if (c.terrainData) c.object->setWorldTransform(detail::TerrainPose(*c.terrainData, c.collider->transform()->position()));
    } else {
        c.object->setWorldTransform(ShapeWorldPose(c));
    }
    if (c.objectInWorld) world->updateSingleAabb(c.object.get());
}

void PhysicsWorldImpl::AddObject(ColliderState& c) {
    if (!c.object || c.objectInWorld) return;
    // One bit per layer: layer 3 gives group 8, which other layers' masks are tested against.
    int group = 1 << c.layer;
    int mask = Layers::CollisionMask(c.layer);
    world->addCollisionObject(c.object.get(), group, mask);
    c.objectInWorld = true;
}

void PhysicsWorldImpl::RemoveObject(ColliderState& c) {
    if (!c.object || !c.objectInWorld) return;
    world->removeCollisionObject(c.object.get());
    c.objectInWorld = false;
}

// ------------------------------------------------------------------ bodies

void PhysicsWorldImpl::AddBody(Rigidbody* rb) {
    if (!rb || rb->state_) return;
    auto state = std::make_unique<BodyState>();
    BodyState& b = *state;
    b.rb = rb;
    b.handle = rb->handle();
    b.id = nextId++;
    // Bullet needs a shape even for a body without colliders. RebuildBody gives such a body group
    // and mask 0, so this small sphere matches no layer.
    b.placeholder = std::make_unique<btSphereShape>(btScalar(0.05));
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.placeholder.get(), btVector3(1, 1, 1));
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(static_cast<int>(ProxyKind::Body));
    b.body->setUserPointer(&b);
    b.shapeInUse = b.placeholder.get();
    rb->state_ = &b;
    bodies.push_back(std::move(state));
    writeOrderDirty = true;
    ApplyBodyFields(b, true);
    MarkDirty(b);
    // Colliders already in the world below this body now belong to it.
    for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>(false))
        if (ColliderState* s = StateOf(c)) Reassign(*s);
}

// Sends the body's colliders back to be attached elsewhere, then destroys its state. Clearing
// state_ first keeps Attach from finding this body again.
void PhysicsWorldImpl::RemoveBody(Rigidbody* rb) {
    BodyState* b = BodyOf(rb);
    if (!b) return;
    if (b->inWorld) world->removeRigidBody(b->body.get());
    b->inWorld = false;
    rb->state_ = nullptr;
    // A copy, because Reassign takes entries out of both lists during the loop.
    std::vector<ColliderState*> moving = b->parts;
    moving.insert(moving.end(), b->triggers.begin(), b->triggers.end());
    for (ColliderState* c : moving) Reassign(*c);
    // Has to follow the loop: detaching a part marks this body dirty and puts it back into the
    // list.
    EraseValue(dirtyBodies, b);
    EraseValue(writeOrder, b);
    EraseOwned(bodies, b);
}

// Queues the body for a rebuild, once however many changes ask for it. A set flag without a list
// entry still gets the body queued.
void PhysicsWorldImpl::MarkDirty(BodyState& b) {
    if (b.dirty && std::find(dirtyBodies.begin(), dirtyBodies.end(), &b) != dirtyBodies.end()) return;
    b.dirty = true;
    dirtyBodies.push_back(&b);
}

// Carries out all queued changes in a fixed order: attaching marks bodies dirty, rebuilding gives
// them their new shapes, and only then does nothing point at the retired shapes, so they can be
// freed.
void PhysicsWorldImpl::FlushStructure() {
    if (!pendingAttach.empty()) {
        std::vector<ColliderState*> attach;
        // Swapped out, so that entries added meanwhile go to a fresh list and do not disturb this
        // loop.
        attach.swap(pendingAttach);
        for (ColliderState* c : attach)
            if (c->pendingAttach) Attach(*c);
    }
    if (!dirtyBodies.empty()) {
        std::vector<BodyState*> dirty;
        dirty.swap(dirtyBodies);
        for (BodyState* b : dirty) RebuildBody(*b);
    }
    retiredShapes.clear();
}

// Puts the body together again from its current parts. It leaves the world for this, because
// Bullet takes the collision group and mask at the moment a body is added.
void PhysicsWorldImpl::RebuildBody(BodyState& b) {
    if (b.inWorld) world->removeRigidBody(b.body.get());
    b.inWorld = false;
    b.dirty = false;

    Transform* t = b.rb->transform();
    btTransform frame = MakeTransform(t->position(), t->rotation());
    btTransform frameInv = frame.inverse();
    for (ColliderState* p : b.parts) p->relToBody = frameInv * ShapeWorldPose(*p);

    // Kept alive to the end of the method, since the Bullet body points at it until
    // setCollisionShape below.
    std::unique_ptr<btCompoundShape> oldCompound = std::move(b.compound);
    b.group = 0;
    b.mask = 0;
    if (b.parts.empty()) {
        b.shapeInUse = b.placeholder.get();
        b.comOffset.setIdentity();
    } else if (b.parts.size() == 1) {
        // One collider: its own shape, with the body's frame on the shape's centre.
        b.shapeInUse = b.parts[0]->shape.get();
        b.comOffset = b.parts[0]->relToBody;
    } else {
        // Centre of mass as the mean of the part origins weighted by volume. Volumes 1 at x = 0
        // and 3 at x = 4 give 12 / 4 = 3, so the children sit at -3 and +1 in the compound.
        btVector3 com(0, 0, 0);
        btScalar total = 0;
        for (ColliderState* p : b.parts) {
            btScalar v = detail::ShapeVolume(*p->shape);
            com += p->relToBody.getOrigin() * v;
            total += v;
        }
        com /= std::max(total, btScalar(1e-9));
        b.comOffset = btTransform(btQuaternion::getIdentity(), com);
        btTransform toCom(btQuaternion::getIdentity(), -com);
        // Above eight parts the compound gets a tree over its children rather than a plain walk
        // through them.
        b.compound = std::make_unique<btCompoundShape>(b.parts.size() > 8);
        for (ColliderState* p : b.parts) b.compound->addChildShape(toCom * p->relToBody, p->shape.get());
        b.shapeInUse = b.compound.get();
    }
    for (ColliderState* p : b.parts) {
        // The union over all parts, so a body may pass a layer test that only one of its parts
        // meets.
        b.group |= 1 << p->layer;
        b.mask |= Layers::CollisionMask(p->layer);
    }
    b.body->setCollisionShape(b.shapeInUse);
    if (!b.parts.empty()) {
        b.body->setFriction(b.parts[0]->material.friction);
        b.body->setRestitution(b.parts[0]->material.bounciness);
    }
    // Must follow the choice of shape: inertia and the swept sphere are worked out from
    // shapeInUse.
    ApplyBodyFields(b, true);

    // Bullet's pose of a body is that of its centre of mass, hence the offset on top of the
    // object's frame.
    btTransform pose = frame * b.comOffset;
    b.body->setWorldTransform(pose);
    // Both poses agree, so a rebuild is not taken for a movement with a velocity.
    b.body->setInterpolationWorldTransform(pose);
    world->addRigidBody(b.body.get(), b.group, b.mask);
    b.inWorld = true;
    if (!b.kinematic) b.body->activate(true);
    b.transformVersion = t->version();
    writeOrderDirty = true;
    oldCompound.reset();
}

}  // namespace eng
