#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <numeric>
#include <vector>

namespace bench {

/// Median, mean and 95th percentile of a run of frame times, in milliseconds.
struct FrameStats {
    size_t frames = 0;
    double median = 0, mean = 0, p95 = 0;
};

inline FrameStats Summarise(std::vector<double> ms) {
    FrameStats s;
    if (ms.empty()) return s;
    std::sort(ms.begin(), ms.end());
    s.frames = ms.size();
    s.median = ms[ms.size() / 2];
    s.mean = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
    s.p95 = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    return s;
}

/// One table row: the run's name padded to `width`, its statistics and its median against `base`'s.
inline void PrintRow(const char* what, const FrameStats& s, const FrameStats& base, int width) {
    std::printf("  %-*s %6zu %8.3f %8.3f %8.3f %8.2fx\n", width, what, s.frames, s.median, s.mean, s.p95,
                base.median > 0 ? s.median / base.median : 0.0);
}

}  // namespace bench
