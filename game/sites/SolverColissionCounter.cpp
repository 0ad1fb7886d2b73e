/*
 * Sorts the fluid solver's contacts by the tag of the collider they touch and passes each one to
 * the concrete form as a floor hit or another hit. It listens only while enabled.
 */
#include "game/sites/SolverColissionCounter.h"

#include "engine/core/GameObject.h"
#include "engine/fluid/FluidColliderRegistry.h"
#include "engine/fluid/FluidSolver.h"
#include "game/sites/ConcrateAreaManager.h"

ENG_COMPONENT(SolverColissionCounter) {
    field("solver", &SolverColissionCounter::solver);
    field("areaManager", &SolverColissionCounter::areaManager);
}

void SolverColissionCounter::OnEnable() {
    if (eng::FluidSolver* s = solver.get()) {
        s->OnCollision.Add(this, &SolverColissionCounter::Solver_OnCollision);
        // Remembers the solver actually subscribed to, so OnDisable leaves that one even if the
        // field has changed since.
        subscribed = s;
    }
}

void SolverColissionCounter::OnDisable() {
    if (eng::FluidSolver* s = subscribed.get()) s->OnCollision.Remove(this, &SolverColissionCounter::Solver_OnCollision);
    subscribed = nullptr;
}

void SolverColissionCounter::Solver_OnCollision(eng::FluidSolver* /*sender*/, const eng::FluidContactReport& report) {
    ConcrateAreaManager* area = areaManager.get();
    if (!area) return;
    const eng::FluidColliderRegistry& registry = eng::FluidColliderRegistry::Current();
    for (const eng::FluidContact& contact : report.contacts) {
        // Overlapping contacts with a negative gap pass; the negated form also drops a NaN
        // distance.
        if (!(contact.distance < kTouchDistance)) continue;
        eng::Component* owner = registry.Owner(contact.collider);
        if (!owner) continue;
        // Called per contact, so 30 floor contacts in one report make 30 calls.
        if (owner->CompareTag(kFloorTag))
            area->StartConcrate();
        else
            area->PauseConcrate();
    }
}
