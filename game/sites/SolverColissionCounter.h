#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/fluid/FluidContact.h"

class ConcrateAreaManager;
namespace eng {
class FluidSolver;
}

/// Tells the concrete form about every particle that touches a collider tagged
/// "TekuCollisonArea" (its floor), and about the other fluid contacts.
class SolverColissionCounter : public eng::Behaviour {
    ENG_REFLECTED(SolverColissionCounter);

public:
    /// Owner tag of the form's floor.
    static constexpr const char* kFloorTag = "TekuCollisonArea";
    /// A contact counts when its gap is below this many metres.
    static constexpr double kTouchDistance = 0.01;

    void OnEnable() override;
    void OnDisable() override;

    /// The handler the solver's report reaches.
    void Solver_OnCollision(eng::FluidSolver* sender, const eng::FluidContactReport& report);

private:
    eng::Ref<eng::FluidSolver> solver;
    eng::Ref<ConcrateAreaManager> areaManager;
    eng::Ref<eng::FluidSolver> subscribed;
};
