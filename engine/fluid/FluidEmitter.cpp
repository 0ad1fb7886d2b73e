/*
 * Feeds a stream of particles into a fluid simulation. Enabling joins a solver and disabling
 * leaves it; Emit turns the flow rate into whole particles per step, carries the remainder over
 * and places them along the stream.
 */
#include "engine/fluid/FluidEmitter.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fluid/FluidSimulation.h"
#include "engine/fluid/FluidSolver.h"

ENG_RECORD(eng::FluidMaterial) {
    field("density", &eng::FluidMaterial::density);
    field("viscosity", &eng::FluidMaterial::viscosity);
    field("particleRadius", &eng::FluidMaterial::particleRadius);
    field("color", &eng::FluidMaterial::color);
}

ENG_COMPONENT(eng::FluidEmitter) {
    field("speed", &eng::FluidEmitter::speed);
    field("nozzleRadius", &eng::FluidEmitter::nozzleRadius);
    field("material", &eng::FluidEmitter::material);
    field("solver", &eng::FluidEmitter::solver);
    field("randomSeed", &eng::FluidEmitter::randomSeed);
}

namespace eng {

// Seeds the generator from randomSeed, so equal seeds give the same sequence of random values.
void FluidEmitter::Awake() { random_ = RandomGenerator(static_cast<uint32_t>(randomSeed)); }

FluidSolver* FluidEmitter::ResolveSolver() {
    if (FluidSolver* s = solver.get()) return s;
    return FindObjectOfType<FluidSolver>();
}

void FluidEmitter::OnEnable() {
    joined_ = ResolveSolver();
    if (joined_) joined_->Join(this);
}

void FluidEmitter::OnDisable() {
    // Leaves the solver that was actually joined, even if the solver field has been changed since.
    if (FluidSolver* s = joined_.get()) s->Leave(this);
    joined_ = nullptr;
}

// Volume flowing out per second divided by a cube one particle diameter wide. Speed 2, nozzle
// radius 0.1 and particle radius 0.05 give 0.0628 / 0.001, about 63 particles. The negated test
// also catches a NaN speed.
float FluidEmitter::particlesPerSecond() const {
    if (!(speed > 0.0f)) return 0.0f;
    float d = 2.0f * std::max(0.005f, material.particleRadius);
    return speed * Mathf::PI * nozzleRadius * nozzleRadius / (d * d * d);
}

int FluidEmitter::Emit(FluidSimulation& sim, float dt) {
    float rate = particlesPerSecond();
    if (rate <= 0.0f) {
        carry_ = 0.0f;
        return 0;
    }
    // Keeps the fraction for later steps: 62.8 per second at a step of 0.02 adds 1.256, so one
    // particle leaves and 0.256 stays.
    carry_ += rate * dt;
    int n = static_cast<int>(carry_);
    carry_ -= static_cast<float>(n);
    Transform* t = transform();
    Vector3 origin = t->position(), dir = t->forward(), right = t->right(), up = t->up();
    for (int i = 0; i < n; ++i) {
        // Uniform over the nozzle's disc, spread along the step's stretch of stream so a step's particles do not overlap.
        float a = random_.value() * 2.0f * Mathf::PI;
        // The square root evens out the density; a plain random radius would crowd particles at
        // the centre.
        float r = nozzleRadius * std::sqrt(random_.value());
        // Each particle gets its own slice: with n = 4, particle 2 lands between 0.5 and 0.75 of
        // the step's stretch.
        float along = speed * dt * (static_cast<float>(i) + random_.value()) / static_cast<float>(n);
        Vector3 p = origin + right * (std::cos(a) * r) + up * (std::sin(a) * r) + dir * along;
        if (sim.Add(p, dir * speed)) ++emitted_;
    }
    // Counts the attempts, whereas emitted_ grows only when Add succeeds.
    return n;
}

}  // namespace eng
