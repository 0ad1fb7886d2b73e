#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

namespace eng {

/// One live particle of a ParticleSystem.
struct Particle {
    Vector3 position;  ///< world or the system's local space, as the system simulates
    Vector3 velocity;  ///< metres per second, same space
    Color startColor = Color::white();
    float startSize = 1.0f;
    float lifetime = 1.0f;  ///< seconds it lives
    float age = 0.0f;       ///< seconds since it was born
    float rotation = 0.0f;  ///< degrees, about the view axis

    /// 0 when born, 1 when it dies.
    float normalizedAge() const { return lifetime > 0 ? age / lifetime : 1.0f; }
};

/// Where a particle system's particles live once emitted.
enum class ParticleSimulationSpace {
    Local,  ///< they move with the system's object
    World,  ///< they stay where they were emitted
};

}  // namespace eng
