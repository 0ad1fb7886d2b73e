#pragma once
#include "engine/core/Color.h"

namespace eng {

/// What a fluid is made of. Concrete is heavy, thick and grey; water would be
/// light with a viscosity near 0.
struct FluidMaterial {
    /// Kilograms per cubic metre; gives each particle its mass.
    float density = 2400.0f;
    /// 0 flows freely, 1 barely runs: damps relative motion between neighbours and sticks to surfaces.
    float viscosity = 0.8f;
    /// Radius of one particle in metres; the smallest detail the fluid can show.
    float particleRadius = 0.05f;
    Color color{0.55f, 0.55f, 0.53f, 1.0f};
    bool operator==(const FluidMaterial&) const = default;
};

}  // namespace eng
