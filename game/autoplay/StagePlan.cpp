/*
 * Picks the plan object for a stage type and gives plans a shared way to work the lever. FlipLever
 * makes the first step of a tap; LeverStep, called at the start of later steps, carries it on
 * until the rig reports it done. Both keep that state in tapping_.
 */
#include "game/autoplay/StagePlan.h"

#include "engine/core/GameObject.h"
#include "game/autoplay/BotRig.h"
#include "game/autoplay/ConcratePlan.h"
#include "game/autoplay/CranePlan.h"
#include "game/autoplay/DrillPlan.h"
#include "game/autoplay/HiltiPlan.h"
#include "game/autoplay/MagnetPlan.h"
#include "game/autoplay/ScoopPlan.h"

std::unique_ptr<StagePlan> MakeStagePlan(StageTypes type) {
    switch (type) {
        case StageTypes::Drill:
            return std::make_unique<DrillPlan>();
        case StageTypes::Hilti:
            return std::make_unique<HiltiPlan>();
        case StageTypes::Scoop:
        case StageTypes::Scoop2:
            return std::make_unique<ScoopPlan>();
        case StageTypes::Concrate:
            return std::make_unique<ConcratePlan>();
        case StageTypes::Magnet:
        case StageTypes::Magnet2:
        case StageTypes::Magnet3:
            return std::make_unique<MagnetPlan>();
        case StageTypes::Crane:
            return std::make_unique<CranePlan>();
        default:
            return nullptr;
    }
}

void StagePlan::FlipLever(BotRig& rig) { tapping_ = !rig.TapLeverStep(); }

bool StagePlan::LeverStep(BotRig& rig) {
    if (tapping_) {
        // The step that finishes the tap still returns true, so the caller judges the lever's new
        // position on a later step.
        tapping_ = !rig.TapLeverStep();
        return true;
    }
    if (rig.LeverBusy()) {
        rig.LetGo();
        return true;
    }
    return false;
}
