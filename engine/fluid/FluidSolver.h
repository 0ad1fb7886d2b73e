#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/fluid/FluidContact.h"
#include "engine/fluid/FluidSimulation.h"

namespace eng {

class FluidEmitter;

/// A fluid in the scene: steps its simulation once per physics step (in
/// FixedUpdate, with the fixed step), lets its emitters pour, collides with
/// every enabled FluidCollider and raises `OnCollision` with that step's
/// contacts. Headless runs simulate the same way; drawing is FluidRenderer's.
class FluidSolver : public Behaviour {
    ENG_REFLECTED(FluidSolver);

public:
    int maxParticles = 4000;
    int substeps = 1;
    float sleepSpeed = 0.04f;
    float sleepDelay = 1.0f;
    /// Seconds asleep before a particle is removed; 0 keeps them.
    float restLifetime = 0.0f;
    Vector3 gravity{0.0f, -9.81f, 0.0f};

    /// Raised after every step that has contacts, with the solver and the report.
    Event<FluidSolver*, const FluidContactReport&> OnCollision;

    FluidSimulation& simulation() { return sim_; }
    const FluidSimulation& simulation() const { return sim_; }
    /// One step of `dt` seconds (FixedUpdate calls it with the fixed step).
    void StepOnce(float dt);
    const FluidContactReport& lastReport() const { return report_; }

    /// Emitters join and leave as they are enabled and disabled; the first to join sets the material.
    void Join(FluidEmitter* emitter);
    void Leave(FluidEmitter* emitter);

    void Awake() override;
    void FixedUpdate() override;

private:
    void ApplySettings();
    void GatherShapes();

    FluidSimulation sim_;
    FluidContactReport report_;
    std::vector<Ref<FluidEmitter>> emitters_;
    std::vector<FluidShape> shapes_;
    bool materialSet_ = false;
};

}  // namespace eng
