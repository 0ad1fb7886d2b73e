#pragma once
#include "engine/core/Vector3.h"

namespace eng {

class Collider;
class Rigidbody;
class Transform;

/// A ray's hit. The pointers are valid until the hit collider leaves the world;
/// hold a Ref across frames.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  ///< null for static colliders
    Transform* transform = nullptr;  ///< the body's transform, else the collider's
};

}  // namespace eng
