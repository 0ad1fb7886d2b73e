// Save and load of a 513 x 513 height field through the keyed save file,
// against a raw write and read of the same bytes in the same folder (plain
// fwrite/fread, no temporary file, no flush to disk, no checksum), and against
// the same raw write followed by fdatasync, the flush every save pays for.
// Load is timed from the file (nothing known yet) and for a value saved in
// this run.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/SaveFile.h"
#include "engine/storage/Storage.h"
#include "bench/support/BenchTiming.h"

namespace {

using bench::Median;
using bench::Millis;

constexpr int kSize = 513;
constexpr int kTrials = 31;

}  // namespace

int main() {
    eng::Log::SetQuiet(true);
    auto dir = std::filesystem::temp_directory_path() / ("excavator-bench-save-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    eng::Storage::SetDataDir(dir.string());

    eng::FloatGrid heights(kSize, kSize);
    for (size_t i = 0; i < heights.values.size(); ++i) heights.values[i] = static_cast<float>(i % 1000) / 1000.0f;
    const size_t bytes = heights.values.size() * sizeof(float);
    const std::string rawPath = (dir / "raw.bin").string();

    std::vector<double> rawWrite, rawSync, rawRead, save, load, loadKnown;
    std::vector<float> back(heights.values.size());
    int failures = 0;
    for (int t = 0; t < kTrials; ++t) {
        rawWrite.push_back(Millis([&] {
            std::FILE* f = std::fopen(rawPath.c_str(), "wb");
            std::fwrite(heights.values.data(), 1, bytes, f);
            std::fclose(f);
        }));
        rawSync.push_back(Millis([&] {
            std::FILE* f = std::fopen(rawPath.c_str(), "wb");
            std::fwrite(heights.values.data(), 1, bytes, f);
            std::fflush(f);
            ::fdatasync(::fileno(f));
            std::fclose(f);
        }));
        rawRead.push_back(Millis([&] {
            std::FILE* f = std::fopen(rawPath.c_str(), "rb");
            failures += std::fread(back.data(), 1, bytes, f) != bytes;
            std::fclose(f);
        }));
        save.push_back(Millis([&] { failures += !eng::SaveFile::Save("TerrainHeightMap", heights, "terrainHeightFile.vkf"); }));
        loadKnown.push_back(Millis([&] {
            auto g = eng::SaveFile::Load<eng::FloatGrid>("TerrainHeightMap", "terrainHeightFile.vkf", {});
            failures += g.rows != kSize;
        }));
        eng::Storage::SetDataDir(dir.string());  // forgets what is known: the next load reads the file
        load.push_back(Millis([&] {
            auto g = eng::SaveFile::Load<eng::FloatGrid>("TerrainHeightMap", "terrainHeightFile.vkf", {});
            failures += g.rows != kSize;
        }));
    }
    std::filesystem::remove_all(dir);

    double w = Median(rawWrite), ws = Median(rawSync), r = Median(rawRead), s = Median(save), l = Median(load), k = Median(loadKnown);
    std::printf("height field %dx%d (%.2f MB), median of %d trials\n", kSize, kSize, bytes / 1e6, kTrials);
    std::printf("  raw write                 %8.3f ms   (baseline)\n", w);
    std::printf("  raw write + fdatasync     %8.3f ms   %6.2fx raw write\n", ws, ws / w);
    std::printf("  Save                      %8.3f ms   %6.2fx raw write, %.2fx raw write + fdatasync   (goal: under 10 ms)\n", s, s / w, s / ws);
    std::printf("  raw read                  %8.3f ms   (baseline)\n", r);
    std::printf("  Load from the file        %8.3f ms   %6.2fx raw read, %.2fx raw write   (goal: under 10 ms)\n", l, l / r, l / w);
    std::printf("  Load of a value saved now %8.3f ms   %6.2fx raw read\n", k, k / r);
    if (failures) std::printf("  %d operations failed\n", failures);
    return failures ? 1 : 0;
}
