#include "game/autoplay/StagePlan.h"

#include "game/autoplay/DrillPlan.h"

std::unique_ptr<StagePlan> MakeStagePlan(StageTypes type) {
    switch (type) {
        case StageTypes::Drill:
            return std::make_unique<DrillPlan>();
        default:
            return nullptr;
    }
}
