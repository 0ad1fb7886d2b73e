#include "game/flow/StageManager.h"

#include <string>

#include "engine/core/Errors.h"

int StageManager::StageTypeToIndex(StageTypes type) {
    static constexpr int kSlots[] = {0, 1, 2, 3, 1, 4, 5, 2, 2};
    auto raw = static_cast<int32_t>(type);
    // Unsigned, so negative values fall outside the table too.
    if (static_cast<uint32_t>(raw) >= std::size(kSlots))
        throw eng::ArgumentOutOfRangeException("type", "Stage type " + std::to_string(raw) + " has no tool slot");
    return kSlots[raw];
}
