#pragma once
#include "game/core/Singleton.h"
#include "game/flow/StageTypes.h"

/// The level scene's stage sequencer.
class StageManager : public Singleton<StageManager> {
public:
    /// Tool slot of a stage kind (0 drill, 1 scoop, 2 magnet, 3 jackhammer,
    /// 4 concrete pourer, 5 crane claw): the index into every per-tool list.
    /// Throws eng::ArgumentOutOfRangeException naming "type" for other values.
    static int StageTypeToIndex(StageTypes type);
};
