#pragma once
#include "engine/core/Vector2.h"
#include "engine/input/TouchPhase.h"

namespace eng {

/// A finger on the screen as the current frame sees it.
struct Touch {
    int fingerId = 0;        ///< stays the same from touch to release
    Vector2 position;        ///< pixels, origin bottom left
    Vector2 deltaPosition;   ///< movement during this frame
    Vector2 startPosition;   ///< where the finger touched
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace eng
