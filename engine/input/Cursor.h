#pragma once
#include "engine/input/CursorLockMode.h"

namespace eng {

/// The mouse cursor's lock and visibility; the window applies them each frame.
class Cursor {
public:
    static CursorLockMode lockState();
    static void SetLockState(CursorLockMode mode);
    static bool visible();
    static void SetVisible(bool visible);
};

}  // namespace eng
