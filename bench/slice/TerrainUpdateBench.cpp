// The renderer's update of a freshly stamped terrain block (height and normal
// texture, layer weights) on a 129² and a 513² terrain of the same ground,
// offscreen on two llvmpipe threads. The stamp itself (brush, painter, collider)
// happens outside the timed part; bench_terrain_stamp measures that. The update
// should cost the same on both sizes: only the block under the brush goes to
// the GPU. Two brushes: the drill's (6 × 6 samples) and a crater (32 × 32).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/TerrainData.h"
#include "engine/platform/Window.h"
#include "engine/render/GlBackend.h"
#include "engine/render/GlTerrainCache.h"
#include "engine/render/GraphicsBackend.h"
#include "engine/render/Texture2D.h"
#include "game/terrain/SC_TerrainEditor.h"
#include "game/terrain/TexturePaint.h"

using namespace eng;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kStamps = 200;
constexpr int kRounds = 5;

struct Brush {
    const char* name;
    float area;        ///< tenths of the 64-pixel crater image
    float paintSize;   ///< painter's area of effect in weight cells
};

// A 64 × 64 bowl: alpha (depth) and grey both fall from 1 in the middle to 0 at the rim.
std::shared_ptr<Texture2D> Bowl() {
    auto t = std::make_shared<Texture2D>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            float dx = (x + 0.5f - 32) / 32, dy = (y + 0.5f - 32) / 32;
            float d = std::max(0.0f, 1.0f - (dx * dx + dy * dy));
            t->SetPixel(x, y, Color(d, d, d, d));
        }
    t->Apply();
    return t;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

/// A terrain with a drill-like brush and painter, and its GPU copy.
struct Site {
    World world;
    Transform* marker = nullptr;
    SC_TerrainEditor* editor = nullptr;
    std::shared_ptr<TerrainData> data;
    GlTerrainCache cache;
    long step = 0;

    Site(int resolution, const Brush& brush) {
        data = std::make_shared<TerrainData>();
        data->SetHeightmapResolution(resolution);
        data->SetSize({128, 16, 128});
        data->SetAlphamapResolution(resolution - 1);
        data->SetTerrainLayers({{"Grass", Color::green(), "", {1, 1}}, {"Dirt", Color::gray(), "", {1, 1}}});
        data->SetHeights(0, 0, HeightBlock(resolution, resolution, 0.5f));
        GameObject* ground = GameObject::Create("DeformableTerrain");
        ground->SetLayer(Layers::NameToLayer("Terrain"));
        ground->AddComponent<Terrain>()->terrainData = data;
        ground->AddComponent<TerrainCollider>();

        GameObject* tool = GameObject::Create("Drill");
        tool->SetActive(false);
        auto* painter = tool->AddComponent<TexturePaint>();
        painter->brushIMG = {Bowl()};
        painter->areaOfEffectSize = brush.paintSize;
        painter->strength = 0.05f;
        painter->paint = 1;
        editor = tool->AddComponent<SC_TerrainEditor>();
        editor->deformTexture = Bowl();
        editor->area = brush.area;
        tool->SetActive(true);
        marker = GameObject::Create("BuildTarget")->transform();
        world.Tick(0.02f);  // the brush is scaled, the painter finds the terrain
        int texels = 0;
        cache.Get(data, texels);  // the whole field goes up once
    }

    /// Median microseconds of the GPU update after each of kStamps stamps along a sweep.
    double Run(GraphicsBackend& backend, int& texelsPerUpdate) {
        std::vector<double> us;
        for (int i = 0; i < kStamps; ++i) {
            step += 1;
            float angle = static_cast<float>(step) * 0.05f / 20.0f;
            marker->SetPosition({64 + 20 * std::cos(angle), 9, 64 + 20 * std::sin(angle)});
            editor->TerrainDeform(marker, i % 2 == 0);  // dig and raise in turn so the ground stays in range
            backend.Finish();
            int texels = 0;
            auto t0 = Clock::now();
            cache.Get(data, texels);
            backend.Finish();
            us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
            texelsPerUpdate = texels;
        }
        return Median(us);
    }
};

}  // namespace

int main() {
    setenv("LP_NUM_THREADS", "2", 0);
    Log::SetQuiet(true);
    Log::SetMinimumLevel(LogLevel::Error);
    std::string error;
    auto window = Window::Create(RunMode::Offscreen, 1280, 720, "bench", error);
    if (!window) {
        std::printf("terrain update bench skipped: %s\n", error.c_str());
        return 0;
    }
    auto backend = CreateGlBackend(&Window::GetProcAddress, window->gles(), error);
    if (!backend) {
        std::printf("terrain update bench skipped: %s\n", error.c_str());
        return 0;
    }
    std::printf("Renderer update of a stamped block (%s, LP_NUM_THREADS=%s), median of %d stamps x %d rounds:\n",
                backend->description().c_str(), std::getenv("LP_NUM_THREADS"), kStamps, kRounds);
    std::printf("  %-22s %12s %12s %12s %10s\n", "brush", "129^2 us", "513^2 us", "texels", "513/129");
    bool met = true;
    for (const Brush& brush : {Brush{"drill (6x6)", 1, 8}, Brush{"crater (32x32)", 5, 32}}) {
        std::vector<double> small, large;
        int texels = 0;
        // Rounds alternate between the sizes so that drift of the machine's speed hits both alike.
        for (int round = 0; round < kRounds; ++round) {
            {
                Site site(129, brush);
                small.push_back(site.Run(*backend, texels));
            }
            {
                Site site(513, brush);
                large.push_back(site.Run(*backend, texels));
            }
        }
        double s = Median(small), l = Median(large);
        met = met && l / s <= 1.1;
        std::printf("  %-22s %12.2f %12.2f %12d %10.3f\n", brush.name, s, l, texels, l / s);
    }
    std::printf("goal 513/129 at most 1.1: %s\n", met ? "met" : "missed");
    return 0;
}
