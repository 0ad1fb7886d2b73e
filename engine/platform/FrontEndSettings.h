#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/RunMode.h"
#include "engine/platform/ScreenshotPlan.h"
#include "engine/render/DynamicResolution.h"

namespace eng {

/// How the front end runs a world.
struct FrontEndSettings {
    RunMode mode = RunMode::Windowed;
    int width = 1280;
    int height = 720;
    std::string title = "Excavator";
    int frames = -1;               ///< stop after this many frames; -1 runs until quit
    std::optional<float> fixedDt;  ///< fixed frame time; otherwise real time (offscreen: 1/60 s)
    ScreenshotPlan screenshots;
    ResolutionOverrides resolution;  ///< over the player's "graphics" settings
    bool stats = false;              ///< frame statistics overlay and log line
    /// Runs when the window's loop has ended, with the run's exit code, and
    /// gives the program's exit code. In the browser the loop never returns to
    /// its caller, so the rest of the program's run belongs here.
    std::function<int(int)> afterRun;
};

}  // namespace eng
