#pragma once
#include "engine/platform/PlatformEvent.h"

union SDL_Event;

namespace eng {

/// Turns SDL events into PlatformEvents: positions to drawable pixels with the
/// origin at the bottom left, keys to their names.
class SdlEventTranslator {
public:
    /// Window size in event units and drawable size in pixels (they differ on high-DPI screens).
    void SetSizes(int windowW, int windowH, int drawableW, int drawableH);
    /// False for events the engine does not use.
    bool Translate(const SDL_Event& e, PlatformEvent& out) const;

private:
    float scaleX_ = 1, scaleY_ = 1;
    int drawableW_ = 1280, drawableH_ = 720;
};

}  // namespace eng
