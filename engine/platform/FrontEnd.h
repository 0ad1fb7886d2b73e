#pragma once
#include "engine/core/World.h"
#include "engine/platform/FrontEndSettings.h"

namespace eng {

/// The program's main loop: pumps window events into the world's
/// PlatformEvents, ticks the world, draws through its RenderSystem, writes
/// screenshots and presents. F11 toggles fullscreen; closing the window quits.
class FrontEnd {
public:
    /// Runs until quit or the frame limit; returns the process exit code. When no
    /// window or GL context can be made it logs why and runs headless instead.
    static int Run(World& world, const FrontEndSettings& settings);
    /// The loop without a window or GL: fixed frame time (1/60 s by default).
    static int RunHeadless(World& world, const FrontEndSettings& settings);
};

}  // namespace eng
