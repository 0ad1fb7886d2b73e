/*
 * Chooses how frames are shown from the environment, turning a windowed request into an offscreen
 * one when no display is named; other requests pass through unchanged.
 */
#include "engine/platform/RunMode.h"

#include <cstdlib>

#include "engine/core/Log.h"

namespace eng {

bool RunModeChoice::DisplayAvailable() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas
#endif
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display; either one being non-empty is enough.
    return (x && *x) || (w && *w);
}

RunMode RunModeChoice::Resolve(RunMode requested, bool displayAvailable) {
    if (requested == RunMode::Windowed && !displayAvailable) {
        Log::Info("No display found: rendering offscreen instead of in a window");
        return RunMode::Offscreen;
    }
    return requested;
}

const char* RunModeChoice::Name(RunMode mode) {
    switch (mode) {
        case RunMode::Windowed: return "windowed";
        case RunMode::Offscreen: return "offscreen";
        case RunMode::Headless: return "headless";
    }
    return "?";
}

}  // namespace eng
