/*
 * Exposes a Bullet rigid body as a component. The public fields are plain settings, while
 * velocities, forces and sleep act directly on the Bullet body behind state_. That pointer is set
 * only while the body is registered with the physics world, which enabling and disabling control;
 * without it, velocity getters return zero and pushes do nothing. Position and rotation go through
 * the transform instead, so they work in either case.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

ENG_ENUM(eng::CollisionDetectionMode) {
    value("Discrete", eng::CollisionDetectionMode::Discrete);
    value("Continuous", eng::CollisionDetectionMode::Continuous);
}

ENG_COMPONENT(eng::Rigidbody) {
    field("mass", &eng::Rigidbody::mass);
    field("drag", &eng::Rigidbody::drag);
    field("angularDrag", &eng::Rigidbody::angularDrag);
    field("useGravity", &eng::Rigidbody::useGravity);
    field("isKinematic", &eng::Rigidbody::isKinematic);
    field("kinematicContacts", &eng::Rigidbody::kinematicContacts);
    field("sleepThreshold", &eng::Rigidbody::sleepThreshold);
    field("collisionDetectionMode", &eng::Rigidbody::collisionDetectionMode);
}

namespace eng {
namespace {

using detail::FromBt;
using detail::ToBt;

// Guards the Bullet body against NaN and infinity, which would spread through the solver to
// whatever it touches. Callers test state_ first, so an unregistered body logs nothing.
bool Usable(Vector3 v, const Rigidbody* rb, const char* what) {
    if (v.IsFinite()) return true;
    Log::Error(std::string("Rigidbody on '") + rb->name() + "': " + what + " is not a number; ignored", rb);
    return false;
}

}  // namespace

// state_ is left at null on purpose: the body belongs to the original, and the copy gets its own
// from OnEnable. A new setting must be added to this list or copies will silently fall back to its
// default.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o),
      mass(o.mass),
      drag(o.drag),
      angularDrag(o.angularDrag),
      useGravity(o.useGravity),
      isKinematic(o.isKinematic),
      kinematicContacts(o.kinematicContacts),
      sleepThreshold(o.sleepThreshold),
      collisionDetectionMode(o.collisionDetectionMode) {}

// state_ is already null if the body was removed or the physics world went first, so there is
// nothing left to unregister.
Rigidbody::~Rigidbody() {
    if (state_)
        if (PhysicsWorld* w = PhysicsWorld::CurrentIfExists()) w->RemoveBody(this);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddBody(this);
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::CurrentIfExists()) w->RemoveBody(this);
}

Vector3 Rigidbody::velocity() const { return state_ ? FromBt(state_->body->getLinearVelocity()) : Vector3::zero(); }

void Rigidbody::SetVelocity(Vector3 v) {
    if (!state_ || !Usable(v, this, "velocity") || isKinematic) return;
    state_->body->setLinearVelocity(ToBt(v));
    // A zero velocity does not wake a sleeping body, so setting it every frame does not keep the
    // body awake.
    if (v.sqrMagnitude() > 0) state_->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const { return state_ ? FromBt(state_->body->getAngularVelocity()) : Vector3::zero(); }

void Rigidbody::SetAngularVelocity(Vector3 w) {
    if (!state_ || !Usable(w, this, "angular velocity") || isKinematic) return;
    state_->body->setAngularVelocity(ToBt(w));
    if (w.sqrMagnitude() > 0) state_->body->activate(true);
}

Vector3 Rigidbody::position() const { return transform()->position(); }
Quaternion Rigidbody::rotation() const { return transform()->rotation(); }

Vector3 Rigidbody::worldCenterOfMass() const {
    if (!state_) return position();
    // While the state is marked dirty the Bullet body may lag behind the transform, so the centre
    // is worked out from the transform: position (0, 2, 0), no rotation and offset (0, 0.5, 0)
    // give (0, 2.5, 0).
    if (state_->dirty) return transform()->position() + transform()->rotation() * FromBt(state_->comOffset.getOrigin());
    return FromBt(state_->body->getCenterOfMassPosition());
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!state_ || isKinematic || !Usable(force, this, "force")) return;
    btRigidBody& b = *state_->body;
    btVector3 f = ToBt(force);
    // Taken from the state and not the mass field, which may hold an edit that has not reached the
    // body yet.
    float m = state_->mass;
    switch (mode) {
        case ForceMode::Force: b.applyCentralForce(f); break;
        // Bullet divides forces by mass, so multiplying first cancels it: mass 4 and acceleration
        // 3 give a force of 12, and 12 / 4 is 3 again. Forces act over the next step; impulses and
        // velocity changes alter the velocity at once.
        case ForceMode::Acceleration: b.applyCentralForce(f * m); break;
        case ForceMode::Impulse: b.applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: b.setLinearVelocity(b.getLinearVelocity() + f); break;
    }
    // Bullet does not integrate a sleeping body, so without this the push would have no visible
    // effect.
    b.activate(true);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
    if (!state_ || isKinematic || !Usable(force, this, "force") || !Usable(worldPoint, this, "force position")) return;
    btRigidBody& b = *state_->body;
    // The lever arm from the centre of mass; Bullet adds the torque rel x f. An arm of (1, 0, 0)
    // with a force of (0, 10, 0) gives a torque of (0, 0, 10).
    btVector3 rel = ToBt(worldPoint) - b.getCenterOfMassPosition();
    btVector3 f = ToBt(force);
    float m = state_->mass;
    switch (mode) {
        case ForceMode::Force: b.applyForce(f, rel); break;
        case ForceMode::Acceleration: b.applyForce(f * m, rel); break;
        case ForceMode::Impulse: b.applyImpulse(f, rel); break;
        // Scaling by mass makes the linear change exactly f, while the spin it causes still
        // depends on the inertia.
        case ForceMode::VelocityChange: b.applyImpulse(f * m, rel); break;
    }
    b.activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!state_ || isKinematic || !Usable(torque, this, "torque")) return;
    btRigidBody& b = *state_->body;
    btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force: b.applyTorque(t); break;
        case ForceMode::Impulse: b.applyTorqueImpulse(t); break;
        // Inertia differs per axis, so no single factor could cancel it as mass does for forces.
        // The velocity is changed directly instead: 10 rad/s² over a 0.02 s step adds 0.2 rad/s.
        case ForceMode::Acceleration: b.setAngularVelocity(b.getAngularVelocity() + t * Time::fixedDeltaTime()); break;
        case ForceMode::VelocityChange: b.setAngularVelocity(b.getAngularVelocity() + t); break;
    }
    b.activate(true);
}

void Rigidbody::AddExplosionForce(float force, Vector3 worldPoint, float radius, float upwardsModifier, ForceMode mode) {
    if (!state_ || isKinematic || !std::isfinite(force) || !Usable(worldPoint, this, "explosion centre")) return;
    Vector3 centre = worldCenterOfMass();
    Vector3 origin = worldPoint - Vector3::up() * upwardsModifier;
    Vector3 away = centre - origin;
    float distance = away.magnitude();
    if (radius > 0 && distance > radius) return;
    // Distance is measured from the lowered origin. With force 500, radius 10 and distance 4 the
    // falloff is 0.6 and the push 300. A radius of zero or less means no limit and full force.
    float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
    // At the very centre there is no direction to normalise, so the push goes straight up.
    Vector3 dir = distance > 1e-5f ? away / distance : Vector3::up();
    AddForce(dir * (force * falloff), mode);
}

bool Rigidbody::IsSleeping() const {
    if (!state_ || state_->kinematic) return false;
    return !state_->body->isActive();
}

void Rigidbody::WakeUp() {
    if (state_) state_->body->activate(true);
}

void Rigidbody::Sleep() {
    if (!state_ || state_->kinematic) return;
    state_->body->setLinearVelocity(btVector3(0, 0, 0));
    state_->body->setAngularVelocity(btVector3(0, 0, 0));
    // The forced call is needed because setActivationState leaves a body alone when its
    // deactivation is disabled. The velocities were cleared above so that the body does not resume
    // its old motion on waking.
    state_->body->forceActivationState(ISLAND_SLEEPING);
}

// Only the transform is moved here; the Bullet body follows when transforms are next synced.
void Rigidbody::MovePosition(Vector3 p) {
    if (Usable(p, this, "position")) transform()->SetPosition(p);
}

// A rotation with a component that is not finite is dropped without a log line, unlike in
// MovePosition.
void Rigidbody::MoveRotation(Quaternion q) {
    if (std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w)) transform()->SetRotation(q);
}

}  // namespace eng
