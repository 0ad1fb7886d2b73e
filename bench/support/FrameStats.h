#pragma once
#include <algorithm>
#include <chrono>
#include <numeric>
#include <vector>

#include "engine/core/World.h"

namespace bench {

/// Frame times of one run: count, median, mean and 95th percentile, in milliseconds.
struct Summary {
    size_t frames = 0;
    double median = 0, mean = 0, p95 = 0;
};

inline Summary Summarise(std::vector<double> ms) {
    Summary s;
    if (ms.empty()) return s;
    std::sort(ms.begin(), ms.end());
    s.frames = ms.size();
    s.median = ms[ms.size() / 2];
    s.mean = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
    s.p95 = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    return s;
}

/// Milliseconds of one frame of `dt` seconds.
inline double TickMs(eng::World& world, float dt) {
    auto t0 = std::chrono::steady_clock::now();
    world.Tick(dt);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace bench
