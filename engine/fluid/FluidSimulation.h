#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/fluid/FluidContact.h"
#include "engine/fluid/FluidGrid.h"
#include "engine/fluid/FluidMaterial.h"
#include "engine/fluid/FluidShape.h"

namespace eng {

/// How a simulation runs, apart from its material.
struct FluidSettings {
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    /// Most particles alive at once; emitting beyond it retires the oldest first.
    int maxParticles = 4000;
    /// Sub-steps per step; more keeps fast streams from squashing into walls.
    int substeps = 1;
    /// A particle whose average speed over `sleepDelay` stays below this (m/s) counts as resting.
    float sleepSpeed = 0.04f;
    /// Seconds of rest before a particle sleeps: it stops moving, still holds up
    /// its neighbours, and no longer reports contacts.
    float sleepDelay = 1.0f;
    /// Seconds asleep before a particle is removed (it has set); 0 keeps them.
    float restLifetime = 0.0f;
    /// Speed limit in m/s, against the rare blow-up of a squeezed cluster.
    float maxSpeed = 12.0f;
    /// Pressure stiffness and near-pressure stiffness of the density relaxation.
    float stiffness = 0.1f;
    float nearStiffness = 0.1f;
};

/// A particle fluid solved by viscoelastic SPH with double-density relaxation:
/// each sub-step applies gravity and pairwise viscosity impulses, moves the
/// particles, pushes neighbours apart towards a rest density (with a near
/// pressure that keeps them from clumping), resolves collisions with the given
/// shapes and derives velocities from the moves. Neighbours come from a
/// uniform grid built once per sub-step (each pair found once; viscosity runs
/// over the pairs, the relaxation over each particle's row). Sleeping particles
/// are neither moved nor searched from: only pairs with an awake end are
/// tested. Everything runs in a fixed order, so the same inputs give the same
/// particles, bit for bit. One sub-step per 0.02 s holds streams at the
/// pourer's speeds; the buffers are kept, so a step allocates nothing once warm.
///
/// Particles live in birth order: index 0 is the oldest.
class FluidSimulation {
public:
    FluidSimulation() { SetMaterial({}); }

    FluidSettings settings;
    void SetMaterial(const FluidMaterial& material);
    const FluidMaterial& material() const { return material_; }

    /// Adds a particle, retiring the oldest first when the budget is full; false when the budget is 0.
    bool Add(Vector3 position, Vector3 velocity);
    /// Advances by `dt`, colliding with `shapes`; contacts of the last sub-step
    /// go to `report` when given.
    void Step(float dt, const std::vector<FluidShape>& shapes, FluidContactReport* report = nullptr);
    void Clear();

    int count() const { return static_cast<int>(x_.size()); }
    int sleepingCount() const;
    const std::vector<Vector3>& positions() const { return x_; }
    const std::vector<Vector3>& velocities() const { return v_; }
    bool asleep(int i) const { return asleep_[i] != 0; }
    /// Serial number of a particle's birth (grows by one per particle ever added).
    uint64_t serial(int i) const { return serial_[i]; }
    /// Mass of one particle and of all of them, in kilograms.
    float particleMass() const;
    float totalMass() const { return particleMass() * static_cast<float>(count()); }
    /// Particles retired by the budget and removed at rest so far.
    long long retired() const { return retired_; }
    long long removedAtRest() const { return removedAtRest_; }
    long long steps() const { return steps_; }
    /// The interaction radius (neighbours closer than this push and drag each other).
    float interactionRadius() const { return h_; }

private:
    void SubStep(float dt, const std::vector<FluidShape>& shapes, FluidContactReport* report);
    void ApplyViscosity(float dt);
    void Relax(float dt);
    void Collide(const std::vector<FluidShape>& shapes, FluidContactReport* report);
    void UpdateRest(float dt);
    void RemoveAt(const std::vector<char>& remove);

    FluidMaterial material_;
    float h_ = 0.2f;
    float restDensity_ = 1.0f;
    float sigma_ = 0.0f, beta_ = 0.0f, friction_ = 0.0f;

    std::vector<Vector3> x_, v_, prev_;
    std::vector<float> rest_;
    std::vector<Vector3> anchor_;
    std::vector<char> asleep_;
    std::vector<uint64_t> serial_;
    uint64_t nextSerial_ = 0;
    long long retired_ = 0, removedAtRest_ = 0, steps_ = 0;

    FluidGrid grid_;
    std::vector<char> removeMask_;  // kept between steps
    std::vector<float> rowDist_;
};

}  // namespace eng
