// Cost of one analytics event as the event file grows. Every event replaces
// the whole file atomically, so the cost rises with the file; the figures are
// ratios against the same event written into an empty file in the same run.
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "bench/support/BenchTiming.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"

namespace {

constexpr int kTrials = 7;
constexpr int kEvents = 40;

std::string Folder() {
    return (std::filesystem::temp_directory_path() / ("excavator-bench-analytics-" + std::to_string(::getpid()))).string();
}

double EventMicros(int existingLines) {
    std::string dir = Folder();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    eng::Services::Reset();
    eng::Services::Configure({dir, ""});
    eng::IAnalyticsClient& client = eng::Services::Analytics();
    for (int i = 0; i < existingLines; ++i) client.LevelStarted(i);
    double us = bench::MicrosPerCall(kTrials, kEvents, [&] { client.LevelCompleted(7, {{"score", 10LL}}); });
    std::filesystem::remove_all(dir);
    return us;
}

}  // namespace

int main() {
    eng::Log::SetQuiet(true);
    eng::Log::SetMinimumLevel(eng::LogLevel::Error);
    eng::World world;
    double base = EventMicros(0);
    std::printf("one event into a fresh file: %.1f us (baseline)\n", base);
    for (int lines : {1000, 10000}) {
        double t = EventMicros(lines);
        std::printf("one event with %5d lines already in the file: %.2f x baseline\n", lines, t / base);
    }
    eng::Services::Reset();
    return 0;
}
