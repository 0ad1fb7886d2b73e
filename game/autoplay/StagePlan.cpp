#include "game/autoplay/StagePlan.h"

#include "game/autoplay/CranePlan.h"
#include "game/autoplay/DrillPlan.h"
#include "game/autoplay/MagnetPlan.h"

std::unique_ptr<StagePlan> MakeStagePlan(StageTypes type) {
    switch (type) {
        case StageTypes::Drill:
            return std::make_unique<DrillPlan>();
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
