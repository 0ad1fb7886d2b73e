#pragma once

namespace eng {

/// Built-in shapes, all centred on the origin (plane and quad lie flat).
enum class PrimitiveType {
    None,      ///< no built-in shape: the mesh comes from a file or from code
    Box,       ///< 1 × 1 × 1 cube
    Sphere,    ///< diameter 1
    Cylinder,  ///< diameter 1, height 2 along y
    Capsule,   ///< diameter 1, height 2 along y
    Cone,      ///< base diameter 1 at y = -0.5, tip at y = 0.5
    Plane,     ///< 10 × 10 in x and z, facing up
    Quad,      ///< 1 × 1 in x and y, facing -z (towards a default camera)
};

}  // namespace eng
