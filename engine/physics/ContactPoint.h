#pragma once
#include "engine/core/Vector3.h"

namespace eng {

class Collider;

/// One point of contact as seen by the object the report goes to: `normal`
/// points from the other collider towards this one; `separation` is negative
/// while the two overlap.
struct ContactPoint {
    Vector3 point;
    Vector3 normal;
    float separation = 0;
    Collider* thisCollider = nullptr;   ///< valid during the callback only
    Collider* otherCollider = nullptr;  ///< valid during the callback only
};

}  // namespace eng
