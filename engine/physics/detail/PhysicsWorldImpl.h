#pragma once
// Private to engine/physics: the Bullet side of the physics world.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/CollisionDetectionMode.h"
#include "engine/physics/detail/PhysicsMaterial.h"
#include "engine/physics/detail/ContactTracker.h"

namespace eng {

class Collider;
class Rigidbody;
class TerrainData;
class Transform;
struct BodyState;

/// What a Bullet collision object stands for (its user index).
enum class ProxyKind : int { None = 0, Body = 1, Collider = 2 };

/// One collider in the world: its Bullet shape, and either its own collision
/// object (static colliders and all triggers) or a place in its body's compound.
struct ColliderState {
    Collider* collider = nullptr;
    Handle handle;
    uint64_t id = 0;  // order of entry; keys contact pairs deterministically

    ColliderShape geometry;
    Vector3 scale{1, 1, 1};
    PhysicsMaterial material;
    bool trigger = false;
    int layer = 0;
    bool isTerrain = false;

    std::unique_ptr<btCollisionShape> shape;
    btVector3 offset{0, 0, 0};  // shape centre in the collider's space, scaled
    BodyState* owner = nullptr;
    bool pendingAttach = false;
    std::unique_ptr<btCollisionObject> object;
    bool objectInWorld = false;

    // Transforms from the collider's up to its owner's (inclusive), or to the root.
    std::vector<Transform*> chain;
    uint64_t transformVersion = ~0ull;
    btTransform relToBody = btTransform::getIdentity();  // pose relative to the owner's transform (unscaled)

    std::shared_ptr<TerrainData> terrainData;
    uint64_t terrainHeightsVersion = 0;
    uint64_t terrainLayoutVersion = ~0ull;
};

/// One Rigidbody in the world.
struct BodyState {
    Rigidbody* rb = nullptr;
    Handle handle;
    uint64_t id = 0;

    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> placeholder;
    btCollisionShape* shapeInUse = nullptr;
    std::vector<ColliderState*> parts;     // solid colliders
    std::vector<ColliderState*> triggers;  // trigger colliders carried along
    btTransform comOffset = btTransform::getIdentity();  // transform frame to body frame
    bool inWorld = false;
    bool dirty = true;
    int depth = 0;
    uint64_t transformVersion = ~0ull;
    int group = 0, mask = 0;

    // Field values last applied.
    float mass = 1;
    bool kinematic = false;
    bool kinematicContacts = false;
    bool gravity = true;
    float drag = 0, angularDrag = 0, sleepThreshold = -1;
    CollisionDetectionMode detection = CollisionDetectionMode::Discrete;
    bool warnedMass = false;

    btVector3 velocityBeforeStep{0, 0, 0};
    bool awakeBeforeStep = false;  // its pose is written back even if the step put it to sleep
};

/// Whether a solid pair of colliders on these bodies (null: static) is simulated
/// and reported: it needs a dynamic body, or two bodies one of which asked to
/// meet kinematic ones.
inline bool SolidPairMeets(const BodyState* b0, const BodyState* b1) {
    if ((b0 && !b0->kinematic) || (b1 && !b1->kinematic)) return true;
    return b0 && b1 && (b0->kinematicContacts || b1->kinematicContacts);
}

/// Bullet's world plus our records of what is in it.
struct PhysicsWorldImpl {
    PhysicsWorldImpl();
    ~PhysicsWorldImpl();

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btOverlapFilterCallback> filter;

    std::vector<std::unique_ptr<ColliderState>> colliders;
    std::vector<std::unique_ptr<BodyState>> bodies;
    std::vector<BodyState*> writeOrder;  // parents before children
    bool writeOrderDirty = true;
    std::vector<BodyState*> dirtyBodies;
    std::vector<ColliderState*> pendingAttach;
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;  // freed once no compound holds them
    uint64_t nextId = 1;
    uint32_t matrixHash = 0;

    detail::ContactTracker contacts;

    // Membership.
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);

    // Keeping Bullet in line with the components.
    void FlushStructure();
    void Sync();
    void RebuildBody(BodyState& b);
    void ApplyBodyFields(BodyState& b, bool force);
    void TeleportBody(BodyState& b);
    void Reassign(ColliderState& c);
    void Detach(ColliderState& c);
    void Attach(ColliderState& c);
    void BuildShape(ColliderState& c);
    void PlaceObject(ColliderState& c);
    void AddObject(ColliderState& c);
    void RemoveObject(ColliderState& c);
    void SyncCollider(ColliderState& c);
    void SyncBody(BodyState& b);
    void SyncTerrain(ColliderState& c);
    void WakeBodiesIn(const btVector3& min, const btVector3& max);
    void MarkDirty(BodyState& b);
    void RefreshAllFilters();
    void SortWriteOrder();

    // Stepping.
    void Step(float dt);
    void WriteBack();
    void KeepBodiesAboveTerrain();
    void CollectContacts();

    ColliderState* StateOf(const Collider* c) const;
    BodyState* BodyOf(const Rigidbody* rb) const;
};

namespace detail {
/// The collider a contact or hit on `object` belongs to, given the child index
/// Bullet reported for that side (compounds), or null.
ColliderState* ColliderOf(const btCollisionObject* object, int childIndex);
/// The body a collision object belongs to (its own, or a trigger's owner), or null.
BodyState* OwnerOf(const btCollisionObject* object);
}  // namespace detail

}  // namespace eng
