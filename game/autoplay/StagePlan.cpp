#include "game/autoplay/StagePlan.h"

#include "game/autoplay/DrillPlan.h"
#include "game/autoplay/ScoopPlan.h"

std::unique_ptr<StagePlan> MakeStagePlan(StageTypes type) {
    switch (type) {
        case StageTypes::Drill:
            return std::make_unique<DrillPlan>();
        case StageTypes::Scoop:
        case StageTypes::Scoop2:
            return std::make_unique<ScoopPlan>();
        default:
            return nullptr;
    }
}
