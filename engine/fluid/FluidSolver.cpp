/*
 * Ties a particle simulation to the scene's physics step. The simulation, the contact report and
 * the shape list belong to the solver and are reused from step to step, while emitters register
 * themselves through Join and Leave. A step runs in a fixed order: settings, emitters, shapes,
 * simulation, then listeners.
 */
#include "engine/fluid/FluidSolver.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/fluid/FluidCollider.h"
#include "engine/fluid/FluidColliderRegistry.h"
#include "engine/fluid/FluidEmitter.h"

ENG_COMPONENT(eng::FluidSolver) {
    field("maxParticles", &eng::FluidSolver::maxParticles);
    field("substeps", &eng::FluidSolver::substeps);
    field("sleepSpeed", &eng::FluidSolver::sleepSpeed);
    field("sleepDelay", &eng::FluidSolver::sleepDelay);
    field("restLifetime", &eng::FluidSolver::restLifetime);
    field("gravity", &eng::FluidSolver::gravity);
}

namespace eng {

void FluidSolver::Awake() { ApplySettings(); }

void FluidSolver::ApplySettings() {
    FluidSettings& s = sim_.settings;
    s.maxParticles = maxParticles;
    s.substeps = substeps;
    s.sleepSpeed = sleepSpeed;
    s.sleepDelay = sleepDelay;
    s.restLifetime = restLifetime;
    s.gravity = gravity;
}

void FluidSolver::Join(FluidEmitter* emitter) {
    if (!emitter) return;
    for (auto& e : emitters_)
        if (e.get() == emitter) return;
    emitters_.push_back(emitter);
    // The material is taken once. Later emitters pour the same one, and Leave does not clear the
    // flag, so it outlasts the first emitter.
    if (!materialSet_) {
        sim_.SetMaterial(emitter->material);
        materialSet_ = true;
    }
}

void FluidSolver::Leave(FluidEmitter* emitter) {
    // Entries whose emitter no longer exists are dropped on the same pass.
    std::erase_if(emitters_, [emitter](const Ref<FluidEmitter>& e) { return !e || e.get() == emitter; });
}

void FluidSolver::GatherShapes() {
    shapes_.clear();
    FluidColliderRegistry& registry = FluidColliderRegistry::Current();
    for (int index : registry.indices()) {
        auto* fc = dynamic_cast<FluidCollider*>(registry.Owner(index));
        FluidShape shape;
        // A collider whose Shape returns false adds nothing to this step.
        if (fc && fc->Shape(shape)) shapes_.push_back(std::move(shape));
    }
}

void FluidSolver::StepOnce(float dt) {
    // Copied on each step, so a field changed while running takes effect at the next one.
    ApplySettings();
    // Emitters go first, so particles they add already move and collide in this step.
    for (auto& e : emitters_)
        if (FluidEmitter* emitter = e.get()) emitter->Emit(sim_, dt);
    GatherShapes();
    sim_.Step(dt, shapes_, &report_);
    if (!report_.contacts.empty()) OnCollision.Raise(this, report_);
}

void FluidSolver::FixedUpdate() { StepOnce(Time::fixedDeltaTime()); }

}  // namespace eng
