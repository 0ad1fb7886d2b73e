#pragma once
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
};

}  // namespace eng
