#pragma once
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/physics/ContactPoint.h"

namespace eng {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// What a collision report tells one side about the other. Every pointer is
/// valid during the callback only; keep a Ref to hold on to anything.
struct Collision {
    Collider* collider = nullptr;    ///< the other collider
    Rigidbody* rigidbody = nullptr;  ///< the other collider's body, or null when it is static
    Transform* transform = nullptr;  ///< the other body's transform, else the other collider's
    GameObject* gameObject = nullptr;
    /// Velocity of the other side relative to this one, taken before the step resolved the contact.
    Vector3 relativeVelocity;
    /// Total impulse the solver applied along the contact normals in this step.
    Vector3 impulse;
    std::vector<ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    /// Contact by index; a zeroed point when out of range.
    ContactPoint GetContact(int index) const {
        return index >= 0 && index < contactCount() ? contacts[static_cast<size_t>(index)] : ContactPoint{};
    }
};

}  // namespace eng
