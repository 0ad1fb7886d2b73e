#pragma once
#include <cstdint>
#include <string>

#include "engine/data/Template.h"

/// One kind of named particle effect the ParticleManager keeps ready.
struct ParticleType {
    /// The effect's prefab.
    eng::Template ParticleTemplate;
    /// The name callers ask for (exact, case-sensitive).
    std::string ParticleName;
    /// Seconds a played instance stays active.
    float LifeTime = 0.0f;
    /// Instances of the kind; at most this many play at once.
    int32_t count = 0;
    bool operator==(const ParticleType&) const = default;
};
