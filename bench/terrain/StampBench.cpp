// One digging stamp (crater brush, painter, collider update) on a 129² and a
// 513² terrain. A stamp should cost the same on any terrain: it reads and
// writes only the block under the brush (the larger terrain only costs more
// where its bigger maps spill out of the caches). Prints microseconds per stamp for
// each size and the ratio of the large terrain to the small one, measured in
// the same run.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/TerrainData.h"
#include "engine/render/Texture2D.h"
#include "game/terrain/SC_TerrainEditor.h"
#include "game/terrain/TexturePaint.h"
#include "bench/support/BenchTiming.h"

namespace {

using bench::Median;

constexpr int kStamps = 400;
constexpr int kTrials = 15;

// A 64 × 64 bowl: alpha (depth) and grey both fall from 1 in the middle to 0 at the rim.
std::shared_ptr<eng::Texture2D> Bowl() {
    auto t = std::make_shared<eng::Texture2D>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            float dx = (x + 0.5f - 32) / 32, dy = (y + 0.5f - 32) / 32;
            float d = std::max(0.0f, 1.0f - (dx * dx + dy * dy));
            t->SetPixel(x, y, eng::Color(d, d, d, d));
        }
    t->Apply();
    return t;
}

struct Site {
    eng::World world;
    eng::Transform* marker = nullptr;
    SC_TerrainEditor* editor = nullptr;
    std::shared_ptr<eng::TerrainData> data;
    long step = 0;

    explicit Site(int resolution) {
        data = std::make_shared<eng::TerrainData>();
        data->SetHeightmapResolution(resolution);
        data->SetSize({128, 16, 128});  // the same ground at every resolution
        data->SetAlphamapResolution(resolution - 1);
        data->SetTerrainLayers({{"Grass", eng::Color::green(), "", {1, 1}}, {"Dirt", eng::Color::gray(), "", {1, 1}}});
        data->SetHeights(0, 0, eng::HeightBlock(resolution, resolution, 0.5f));
        eng::GameObject* ground = eng::GameObject::Create("DeformableTerrain");
        ground->SetLayer(eng::Layers::NameToLayer("Terrain"));
        ground->AddComponent<eng::Terrain>()->terrainData = data;
        ground->AddComponent<eng::TerrainCollider>();

        eng::GameObject* tool = eng::GameObject::Create("Drill");
        tool->SetActive(false);
        auto* painter = tool->AddComponent<TexturePaint>();
        painter->brushIMG = {Bowl()};
        painter->areaOfEffectSize = 32;
        painter->strength = 0.05f;
        painter->paint = 1;
        editor = tool->AddComponent<SC_TerrainEditor>();
        editor->deformTexture = Bowl();
        editor->area = 5;  // 32 × 32 samples
        tool->SetActive(true);
        marker = eng::GameObject::Create("BuildTarget")->transform();
        world.Tick(0.02f);  // first frame: the brush is scaled, the painter finds the terrain
    }

    /// Microseconds per stamp, alternating dig and raise so the ground stays in range.
    /// `scattered` jumps across the field instead of sweeping: the worst case for the caches.
    double Run(bool scattered) {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kStamps; ++i) {
            // The tool sweeps a circle of 20 m about the middle at 5 cm a frame, as a
            // drill dragged across the site does; the same path on both terrains.
            step += 1;
            float angle = step * 0.05f / 20.0f;
            marker->SetPosition({64 + 20 * std::cos(angle), 9, 64 + 20 * std::sin(angle)});
            if (scattered)
                marker->SetPosition({12.8f + 102.4f * static_cast<float>((i * 37) % 101) / 100.0f, 9,
                                     12.8f + 102.4f * static_cast<float>((i * 61) % 97) / 96.0f});
            editor->TerrainDeform(marker, i % 2 == 0);
            eng::RaycastHit hit;  // the collider answers the next ray from the new heights
            eng::Physics::Raycast(marker->position(), eng::Vector3::down(), hit, 20.0f);
        }
        auto t1 = std::chrono::steady_clock::now();
        return std::chrono::duration<double, std::micro>(t1 - t0).count() / kStamps;
    }
};

}  // namespace

int main() {
    eng::Log::SetQuiet(true);
    eng::Log::SetMinimumLevel(eng::LogLevel::Error);
    for (bool scattered : {false, true}) {
        std::vector<double> s, l;
        // Rounds alternate between the sizes so that drift of the machine's speed hits both alike.
        for (int round = 0; round < 3; ++round) {
            {
                Site site(129);
                for (int t = 0; t < kTrials; ++t) s.push_back(site.Run(scattered));
            }
            {
                Site site(513);
                for (int t = 0; t < kTrials; ++t) l.push_back(site.Run(scattered));
            }
        }
        double small = Median(s), large = Median(l);
        const char* what = scattered ? "stamps scattered over the field (cache worst case)" : "a tool sweeping at 5 cm a frame";
        std::printf("%s, median of %d runs of %d stamps:\n", what, 3 * kTrials, kStamps);
        std::printf("  129x129: %.2f us per stamp\n", small);
        std::printf("  513x513: %.2f us per stamp\n", large);
        std::printf("  ratio 513/129: %.3f%s\n", large / small, scattered ? "" : " (goal at most 1.1)");
    }
    return 0;
}
