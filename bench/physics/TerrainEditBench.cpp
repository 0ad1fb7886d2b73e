// Terrain edit: writing a 6×6 and a 32×32 block of heights into 129² and 513²
// fields, each followed by the collider's update (wake what rests there,
// forget stale contacts). Only the block should be touched, so the 513² cost
// should be the 129² cost (goal: within 1.1×). Forty boxes rest on each field
// so that the update has bodies to look for.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "EngineScene.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "bench/support/BenchTiming.h"

namespace {

using bench::Median;

using Clock = std::chrono::steady_clock;
constexpr int kEdits = 4000;
constexpr int kTrials = 7;

/// Microseconds per edit of a `block`-sized square at spots spread over the field's middle.
double MicrosPerEdit(eng::Terrain& terrain, int block) {
    eng::TerrainData& data = *terrain.terrainData;
    eng::HeightBlock heights = data.GetHeights(0, 0, block, block);
    auto t0 = Clock::now();
    for (int i = 0; i < kEdits; ++i) {
        // A digging brush reads, lowers and writes back its block.
        int x = 40 + (i * 7) % 40, z = 40 + (i * 13) % 40;
        heights = data.GetHeights(x, z, block, block);
        for (float& h : heights.values) h = std::max(0.0f, h - 0.0001f);
        data.SetHeights(x, z, heights);
        terrain.Flush();
    }
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / kEdits;
}

struct Site {
    eng::World world;
    eng::Terrain* terrain;
    explicit Site(int resolution) {
        // Same sample spacing on both, so a block covers the same ground.
        benchscene::Field field{resolution, 0.5f * static_cast<float>(resolution - 1)};
        terrain = benchscene::MakeEngineTerrain(field);
        std::vector<benchscene::Box> boxes;
        for (int i = 0; i < 40; ++i) {
            float x = field.cornerX() + (45 + (i % 8) * 4) * field.step();
            float z = field.cornerZ() + (45 + (i / 8) * 6) * field.step();
            boxes.push_back({x, field.GroundAt(x, z) + 0.4f, z});
        }
        benchscene::MakeEngineBoxes(boxes, false);
        for (int i = 0; i < 100; ++i) world.Tick(eng::Time::fixedDeltaTime());
    }
};

}  // namespace

int main() {
    eng::Log::SetQuiet(true);
    std::printf("block  129² us/edit  513² us/edit  513²/129² (goal <= 1.10)\n");
    for (int block : {6, 32}) {
        std::vector<double> small, large;
        for (int t = 0; t < kTrials; ++t) {
            {
                Site site(129);
                small.push_back(MicrosPerEdit(*site.terrain, block));
            }
            {
                Site site(513);
                large.push_back(MicrosPerEdit(*site.terrain, block));
            }
        }
        double s = Median(small), l = Median(large);
        std::printf("%2dx%-2d  %12.2f  %12.2f  %9.2fx\n", block, block, s, l, l / s);
    }
    return 0;
}
