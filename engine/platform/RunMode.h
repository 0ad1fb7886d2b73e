#pragma once
#include <string>

namespace eng {

/// How the program shows its frames.
enum class RunMode {
    Windowed,   ///< a window on the display
    Offscreen,  ///< real GL drawing without a display (SDL's offscreen driver)
    Headless,   ///< no window and no GL: everything but drawing runs
};

/// Picks the mode to run in: a window needs a display; without one the
/// program renders offscreen and says so in one log line.
class RunModeChoice {
public:
    /// True when an X11 or Wayland display is named in the environment.
    static bool DisplayAvailable();
    /// The mode to use for a request, given whether a display exists.
    static RunMode Resolve(RunMode requested, bool displayAvailable);
    static const char* Name(RunMode mode);
};

}  // namespace eng
