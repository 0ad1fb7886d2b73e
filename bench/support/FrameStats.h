#pragma once
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "engine/storage/Storage.h"

namespace bench {

/// Median, mean and 95th percentile of a run's frame times, in milliseconds.
struct FrameSummary {
    size_t frames = 0;
    double median = 0, mean = 0, p95 = 0;
};

inline FrameSummary Summarise(std::vector<double> ms) {
    FrameSummary s;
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

/// One table row: the run's name padded to `width`, its statistics and its median against `base`'s.
inline void PrintRow(const char* what, const FrameSummary& s, const FrameSummary& base, int width) {
    std::printf("  %-*s %6zu %8.3f %8.3f %8.3f %8.2fx\n", width, what, s.frames, s.median, s.mean, s.p95,
                base.median > 0 ? s.median / base.median : 0.0);
}

/// A fresh data folder for one run, so the save of one run never changes the
/// next; the game's storage and services point at it while it lives.
class RunDataFolder {
public:
    explicit RunDataFolder(const char* prefix) {
        std::string tmpl = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (mkdtemp(tmpl.data())) path_ = tmpl;
        eng::Storage::SetDataDir(path_);
        eng::Services::Configure({path_, ""});
    }
    ~RunDataFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    RunDataFolder(const RunDataFolder&) = delete;
    RunDataFolder& operator=(const RunDataFolder&) = delete;

private:
    std::string path_;
};

}  // namespace bench
