#pragma once
#include <cstdint>

/// The kinds of stage a level scene strings together; each is one job done with one tool.
enum class StageTypes : int32_t {
    Drill = 0,
    Scoop = 1,
    Magnet = 2,
    Hilti = 3,
    Scoop2 = 4,
    Concrate = 5,
    Crane = 6,
    Magnet2 = 7,
    Magnet3 = 8,
};
