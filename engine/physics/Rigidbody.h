#pragma once
#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/data/Reflect.h"
#include "engine/physics/CollisionDetectionMode.h"
#include "engine/physics/ForceMode.h"

namespace eng {

struct BodyState;

/// A simulated body made of the colliders on its object and below it (down to
/// the next body). Dynamic bodies write their pose back to the transform after
/// every step; kinematic bodies follow their transform; moving the transform
/// of either (or reparenting it) moves the body. An object that becomes
/// inactive takes its body out of the world; active again, it comes back.
///
/// Field edits take effect on the next physics step or query.
class Rigidbody : public Component {
    ENG_REFLECTED(Rigidbody);

public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& o);
    ~Rigidbody() override;

    /// Kilograms; zero, negative or not a number is replaced by 1 with a log line.
    float mass = 1.0f;
    /// Linear damping per second.
    float drag = 0.0f;
    /// Angular damping per second.
    float angularDrag = 0.05f;
    bool useGravity = true;
    /// Follows its transform, pushes dynamic bodies, is not pushed.
    bool isKinematic = false;
    /// Kinematic bodies meet only dynamic ones; with this set, this body also
    /// meets other kinematic bodies, for the contact reports (neither pushes the other).
    bool kinematicContacts = false;
    /// Mass-normalised kinetic energy that sets how still the body must stay for
    /// two seconds to fall asleep: the default lets it sleep below about
    /// 0.4 m/s and 0.5 rad/s. 0 keeps it awake.
    float sleepThreshold = 0.005f;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;

    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    /// Radians per second about each world axis.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 w);
    /// World position and rotation of the body's transform.
    Vector3 position() const;
    Quaternion rotation() const;
    /// Centre of mass in world space.
    Vector3 worldCenterOfMass() const;

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    /// A push away from `worldPoint` falling off linearly to zero at `radius`;
    /// `upwardsModifier` lifts the apparent centre below the body.
    void AddExplosionForce(float force, Vector3 worldPoint, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    /// Teleports the body (and its transform) to a position or rotation.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    friend class Collider;
    BodyState* state_ = nullptr;  // owned by the physics world while in it
};

}  // namespace eng
