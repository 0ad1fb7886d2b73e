#pragma once
#include "engine/core/Vector2.h"

namespace eng {

/// A press of the touch layer: a finger, or the mouse's left button acting as
/// one. Lives from the press to the frame after its release.
struct Finger {
    static constexpr int kMouse = -1;

    int index = 0;                  ///< finger id, or kMouse
    Vector2 screenPosition;         ///< pixels, origin bottom left
    Vector2 lastScreenPosition;     ///< position at the end of the previous frame
    Vector2 startScreenPosition;    ///< where the press began
    float startTime = 0;            ///< unscaled time of the press
    float endTime = 0;              ///< unscaled time of the release (when up)
    float maxDistance = 0;          ///< furthest it has been from the start, in pixels
    bool down = false;              ///< pressed this frame
    bool up = false;                ///< released this frame
    bool tap = false;               ///< released this frame as a tap
    bool startedOverGui = false;    ///< the press began over a UI widget

    /// Movement during this frame.
    Vector2 screenDelta() const { return screenPosition - lastScreenPosition; }
    /// Seconds from the press to the release.
    float duration() const { return endTime - startTime; }
};

}  // namespace eng
