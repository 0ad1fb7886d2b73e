#pragma once
#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"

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

}  // namespace bench
