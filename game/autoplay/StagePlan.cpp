#include "game/autoplay/StagePlan.h"

#include "game/autoplay/DrillPlan.h"
#include "game/autoplay/HiltiPlan.h"

std::unique_ptr<StagePlan> MakeStagePlan(StageTypes type) {
    switch (type) {
        case StageTypes::Drill:
            return std::make_unique<DrillPlan>();
        case StageTypes::Hilti:
            return std::make_unique<HiltiPlan>();
        default:
            return nullptr;
    }
}
