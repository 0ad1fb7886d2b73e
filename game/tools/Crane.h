#pragma once
#include "engine/core/Ref.h"
#include <vector>

#include "game/tools/CraneHandController.h"
#include "game/tools/LiftingTool.h"
#include "game/tools/MovableObject.h"

/// The crane claw of the crane stages. It grabs only at the moment its jaws
/// shut, taking the unplaced object that came into its reach while it was
/// open, and snaps that object to its anchor; opening lets the load fall.
class Crane : public LiftingTool {
    ENG_REFLECTED(Crane);

public:
    CraneHandController* HandController() const { return craneHandController.get(); }

    void Start() override;
    void OnTriggerEnter(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;

    eng::Vector3 GetMainShaftLocalAngle() override;
    eng::Sequence SetActionCoroutine(bool active, eng::Action OnComplate) override;

private:
    void Grab();
    void Release();
    bool CandidateStillGrabbable() const;
    ProbeRule CarryingRule() const override;
    ProbeRule EmptyRule() const override;

    eng::Ref<CraneHandController> craneHandController;
    // Objects inside the claw's reach right now: the recorded candidate is
    // grabbed only while it is one of them.
    std::vector<eng::Ref<MovableObject>> inReach;
};
