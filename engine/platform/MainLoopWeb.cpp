#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <memory>

#include "engine/platform/MainLoop.h"

namespace eng {
namespace {

struct Loop {
    std::function<bool()> frame;
    std::function<int()> finish;
};
std::unique_ptr<Loop> running;

void Step() {
    if (running->frame()) return;
    emscripten_cancel_main_loop();
    // Moved out first: finish may end the program.
    std::unique_ptr<Loop> done = std::move(running);
    int code = done->finish ? done->finish() : 0;
    emscripten_force_exit(code);
}

}  // namespace

int RunMainLoop(std::function<bool()> frame, std::function<int()> finish) {
    running = std::make_unique<Loop>(Loop{std::move(frame), std::move(finish)});
    // Frame rate 0: at the browser's display rate. The caller's stack stays as
    // it is (the call does not return), so what the frame uses from it lives on.
    emscripten_set_main_loop(Step, 0, 1);
    return 0;  // not reached
}

bool MainLoopReturns() { return false; }

}  // namespace eng
#endif
