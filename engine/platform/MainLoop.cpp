/*
 * Blocks the caller, running frames back to back until one returns false; an empty finish yields
 * 0.
 */
#ifndef __EMSCRIPTEN__
#include "engine/platform/MainLoop.h"

namespace eng {

int RunMainLoop(std::function<bool()> frame, std::function<int()> finish) {
    while (frame()) {
    }
    return finish ? finish() : 0;
}

bool MainLoopReturns() { return true; }

}  // namespace eng
#endif
