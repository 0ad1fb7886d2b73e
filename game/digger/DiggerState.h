#pragma once
#include <cstdint>

/// What the digger can do with its load next; the full-bucket button shows it.
enum class DiggerState : int32_t {
    CanDig = 0,
    CanEmpty = 1,
    CanFill = 2,
    CannDrop = 3,
};
