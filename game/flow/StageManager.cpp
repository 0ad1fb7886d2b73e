#include "game/flow/StageManager.h"

#include <string>

#include "engine/core/Errors.h"
#include "engine/data/Reflect.h"

ENG_ENUM(StageTypes) {
    value("Drill", StageTypes::Drill);
    value("Scoop", StageTypes::Scoop);
    value("Magnet", StageTypes::Magnet);
    value("Hilti", StageTypes::Hilti);
    value("Scoop2", StageTypes::Scoop2);
    value("Concrate", StageTypes::Concrate);
    value("Crane", StageTypes::Crane);
    value("Magnet2", StageTypes::Magnet2);
    value("Magnet3", StageTypes::Magnet3);
}

int StageManager::StageTypeToIndex(StageTypes type) {
    static constexpr int kSlots[] = {0, 1, 2, 3, 1, 4, 5, 2, 2};
    auto raw = static_cast<int32_t>(type);
    // Unsigned, so negative values fall outside the table too.
    if (static_cast<uint32_t>(raw) >= std::size(kSlots))
        throw eng::ArgumentOutOfRangeException("type", "Stage type " + std::to_string(raw) + " has no tool slot");
    return kSlots[raw];
}
