#pragma once
#include "engine/core/Bounds.h"
#include "engine/core/Matrix4x4.h"

namespace eng {

/// The six planes of a view volume, for skipping what a camera cannot see.
struct Frustum {
    Vector4 planes[6];  ///< (normal, distance); inside where dot(n, p) + d >= 0

    /// Planes of an OpenGL clip-space projection × view matrix.
    static Frustum FromMatrix(const Matrix4x4& viewProj);
    /// False only when the box lies wholly outside one plane.
    bool Intersects(const Bounds& b) const;
};

}  // namespace eng
