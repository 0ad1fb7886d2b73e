#pragma once
#include <memory>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/physics/Physics.h"

namespace eng {

class Collider;
class Rigidbody;
class TerrainCollider;
struct PhysicsWorldImpl;

/// The world's physics: runs one simulation step per fixed step, after the
/// components' FixedUpdate, then writes dynamic poses back and delivers the
/// trigger and collision reports of that step. Created on first use through
/// World::GetSystem<PhysicsWorld>() (components do that themselves).
class PhysicsWorld final : public WorldSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    int order() const override { return -100; }
    void FixedStep() override;
    void Shutdown() override;

    /// The current world's physics, created when missing; null when no world exists.
    static PhysicsWorld* Current();
    /// The current world's physics only if it exists already.
    static PhysicsWorld* CurrentIfExists();

    // Queries (Physics forwards here).
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers);
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                       QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask,
                                      QueryTriggerInteraction triggers);

    Vector3 gravity() const;
    void SetGravity(Vector3 g);
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool value) { queriesHitTriggers_ = value; }
    /// Brings every collider and body in line with its transform and fields.
    void SyncTransforms();
    /// Applies pending height edits of one terrain's collider now.
    void FlushTerrain(const TerrainCollider* collider);

    /// Bodies and colliders in the world, for tests and statistics.
    int bodyCount() const;
    int colliderCount() const;
    /// Physics steps run so far.
    long long stepCount() const { return steps_; }

    // Membership, called by the components themselves.
    void AddCollider(Collider* collider);
    void RemoveCollider(Collider* collider);
    void AddBody(Rigidbody* body);
    void RemoveBody(Rigidbody* body);

private:
    std::unique_ptr<PhysicsWorldImpl> impl_;
    bool queriesHitTriggers_ = true;
    bool shutDown_ = false;
    long long steps_ = 0;
};

}  // namespace eng
