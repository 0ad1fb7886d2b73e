#pragma once
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/GlBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace bench {

/// Median milliseconds of `frames` frames of `dt` seconds, each waited for on
/// the GPU and shown; the first three (uploads) are left out.
inline double TimeRenderedFrames(eng::World& world, eng::RenderSystem& rs, eng::Window& window, int frames, float dt) {
    std::vector<double> ms;
    for (int i = 0; i < frames + 3; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        world.Tick(dt);
        rs.backend()->Finish();
        window.Swap();
        if (i >= 3) ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms.empty() ? 0 : ms[ms.size() / 2];
}

/// Gives the world's renderer a GL backend on `window` and a 1280x720 screen
/// to draw a real scene on, printing the backend and the thread count; false,
/// with a line naming `bench` as skipped, when no GL is to be had.
inline bool AttachRenderer(eng::RenderSystem& rs, eng::Window& window, const char* bench) {
    std::string error;
    auto backend = eng::CreateGlBackend(&eng::Window::GetProcAddress, window.gles(), error);
    if (!backend) {
        std::printf("%s skipped: %s\n", bench, error.c_str());
        return false;
    }
    std::printf("%s, LP_NUM_THREADS=%s, 1280x720\n", backend->description().c_str(), std::getenv("LP_NUM_THREADS"));
    rs.SetBackend(std::move(backend));
    eng::Application::SetHeadless(false);
    eng::Screen::SetSize(1280, 720);
    rs.SetSurfaceSize(1280, 720);
    return true;
}

}  // namespace bench
