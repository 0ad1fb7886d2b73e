#pragma once
#include "engine/core/Vector3.h"

namespace eng {

/// A half-line with a unit direction.
struct Ray {
    Vector3 origin, direction{0, 0, 1};
    Ray() = default;
    Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace eng
