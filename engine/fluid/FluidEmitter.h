#pragma once
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/fluid/FluidMaterial.h"

namespace eng {

class FluidSolver;
class FluidSimulation;

/// Releases fluid from a round nozzle along the object's forward axis (+z).
/// The flow is `speed` × nozzle area per second, made of particles of the
/// material's size; speed 0 emits nothing.
class FluidEmitter : public Behaviour {
    ENG_REFLECTED(FluidEmitter);

public:
    /// Exit speed in m/s; 0 emits nothing.
    float speed = 2.0f;
    /// Nozzle radius in metres.
    float nozzleRadius = 0.1f;
    FluidMaterial material;
    /// Solver the particles join; empty: the first solver in the scene.
    Ref<FluidSolver> solver;
    /// Seed of the nozzle's scatter; the same seed and steps give the same stream.
    int randomSeed = 1;

    /// Particles per second at the current speed.
    float particlesPerSecond() const;
    /// Emits what `dt` seconds of flow hold into `sim` (the solver calls this each step).
    int Emit(FluidSimulation& sim, float dt);
    /// Particles emitted so far.
    long long emitted() const { return emitted_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    FluidSolver* ResolveSolver();

    float carry_ = 0.0f;
    long long emitted_ = 0;
    RandomGenerator random_{1};
    Ref<FluidSolver> joined_;
};

}  // namespace eng
