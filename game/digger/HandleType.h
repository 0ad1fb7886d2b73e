#pragma once
#include <cstdint>

/// Which handle the finger holds; None is sent on release.
enum class HandleType : int32_t {
    None = 0,
    Lever = 1,
    Joystick = 2,
};
