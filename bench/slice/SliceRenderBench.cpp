// Offscreen frame of the first level scene at 1280x720 on two llvmpipe
// threads, loaded the way the program loads it, against a clear-only frame of
// the same world before the scene comes in. Then the same scene with one part
// of the picture switched off at a time, to show where the frame goes.
// (Whole-program figures: run_slice_bench.sh.)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/support/RenderTiming.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/data/Content.h"
#include "engine/data/DataProblem.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlBackend.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/TerrainRenderer.h"
#include "engine/services/Services.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Canvas.h"

using namespace eng;
using Clock = std::chrono::steady_clock;

namespace {

constexpr float kDt = 1.0f / 60.0f;
// Place in the build list; scene 0 is the boot scene, which this bench skips.
constexpr int kLevelIndex = 1;

double TimeFrames(World& world, RenderSystem& rs, Window& window, int frames) {
    return bench::TimeRenderedFrames(world, rs, window, frames, kDt);
}

/// Switches every item of a list off (or back on), keeping the ones it switched.
template <class T>
class Switch {
public:
    // The list is copied, so the destructor reaches the same items even if the caller passed a
    // temporary or its list has changed since.
    explicit Switch(const std::vector<T*>& items) : items_(items) {
        for (T* t : items_) t->SetEnabled(false);
    }
    // The pointers are not owned: the items must still exist when the switch ends.
    ~Switch() {
        for (T* t : items_) t->SetEnabled(true);
    }
    // A copy would turn the items back on when it died, while the first switch still meant to hold
    // them off.
    Switch(const Switch&) = delete;
    Switch& operator=(const Switch&) = delete;

private:
    std::vector<T*> items_;
};

}  // namespace

int main() {
    // The last argument 0 keeps a thread count already set in the environment. Set before the
    // window is created, since llvmpipe reads it when it starts up.
    setenv("LP_NUM_THREADS", "2", 0);
    Log::SetQuiet(true);
    Log::SetMinimumLevel(LogLevel::Error);
    std::string error;
    auto window = Window::Create(RunMode::Offscreen, 1280, 720, "bench", error);
    // No window counts as a skip, not a failure, so the exit code stays 0.
    if (!window) {
        std::printf("slice render bench skipped: %s\n", error.c_str());
        return 0;
    }
    std::string dataDir = (std::filesystem::temp_directory_path() / "slicebench-render-XXXXXX").string();
    // mkdtemp writes the folder's real name over the six X's in place. On failure the path is
    // emptied, which also keeps the clean-up at the end from running.
    if (!mkdtemp(dataDir.data())) dataDir.clear();
    Storage::SetDataDir(dataDir);
    Services::Configure({dataDir, ""});
    Content::SetRoot(std::string(EXCAVATOR_SOURCE_DIR) + "/content");
    Random::InitState(0);

    double clearOnly = 0, full = 0;
    std::vector<std::pair<std::string, double>> parts;
    RenderStats stats;
    {
        // The world lives only in this block, so it is gone before its data folder is removed; the
        // results are declared outside to outlast it.
        World world;
        RenderSystem& rs = world.GetSystem<RenderSystem>();
        if (!bench::AttachRenderer(rs, *window, "slice render bench")) return 0;

        // A camera that only clears: the floor every frame pays.
        GameObject* cam = world.CreateGameObject("ClearCamera");
        cam->AddComponent<Camera>()->clearFlags = CameraClearFlags::SolidColor;
        clearOnly = TimeFrames(world, rs, *window, 60);
        // Removed before the scene loads, so that its clear is not part of the later measurements.
        world.DestroyImmediate(cam);

        DataProblems problems;
        ProjectSettings::Load(problems);
        SceneManager::LoadBuildSettings(problems);
        SceneManager::LoadScene(kLevelIndex);
        // Loading goes on across frames, so the world is ticked until the scene is active, for at
        // most 600 frames or 10 s of game time.
        for (int i = 0; i < 600 && SceneManager::activeSceneBuildIndex() != kLevelIndex; ++i) world.Tick(kDt);
        if (SceneManager::activeSceneBuildIndex() != kLevelIndex) {
            std::printf("slice render bench: build scene %d did not load\n", kLevelIndex);
            return 1;
        }
        TimeFrames(world, rs, *window, 30);  // uploads, first shadow fits
        full = TimeFrames(world, rs, *window, 60);
        // Copied before anything is switched off, so the printed counts belong to the full
        // picture.
        stats = rs.stats();

        // Times the scene with one part off, then restores it so the next row again lacks one
        // thing only. A part's rough cost is the full time less its row: 12 ms in full and 9 ms
        // without terrain puts terrain near 3 ms.
        auto part = [&](const std::string& name, const std::function<void()>& off, const std::function<void()>& on) {
            off();
            parts.push_back({name, TimeFrames(world, rs, *window, 30)});
            on();
        };
        Light* sun = rs.sun();
        // Without a sun both steps do nothing and the row times the unchanged scene.
        part("no sun shadow", [&] { if (sun) sun->shadows = false; }, [&] { if (sun) sun->shadows = true; });
        {
            // Held outside the lambdas so the switch lasts through the timing; as a local of the
            // first one it would turn the terrain back on before a frame was timed.
            std::unique_ptr<Switch<TerrainRenderer>> s;
            part("no terrain", [&] { s = std::make_unique<Switch<TerrainRenderer>>(rs.terrains()); }, [&] { s.reset(); });
        }
        {
            std::unique_ptr<Switch<ParticleSystem>> s;
            part("no particles", [&] { s = std::make_unique<Switch<ParticleSystem>>(rs.particleSystems()); }, [&] { s.reset(); });
        }
        {
            std::unique_ptr<Switch<Renderer>> s;
            part("no meshes", [&] { s = std::make_unique<Switch<Renderer>>(rs.renderers()); }, [&] { s.reset(); });
        }
        {
            std::unique_ptr<Switch<Canvas>> s;
            part("no UI canvases", [&] { s = std::make_unique<Switch<Canvas>>(FindObjectsOfType<Canvas>()); }, [&] { s.reset(); });
        }
        // A sixteenth of the pixels (57,600 against 921,600), so what time remains is mostly work
        // that does not grow with resolution.
        part("same at 320x180", [&] { Screen::SetSize(320, 180); rs.SetSurfaceSize(320, 180); },
             [&] { Screen::SetSize(1280, 720); rs.SetSurfaceSize(1280, 720); });
        // The backend is let go while the window it draws to still exists.
        rs.SetBackend(nullptr);
    }
    std::error_code ec;
    // With an error code passed in, a failed removal does not throw and the results still print.
    if (!dataDir.empty()) std::filesystem::remove_all(dataDir, ec);

    std::printf("Offscreen frame, median ms:\n");
    std::printf("  %-40s %8.2f   1.0x\n", "clear only (baseline)", clearOnly);
    std::printf("  %-40s %8.2f %6.1fx  (%d draws, %d triangles, %d shadow casters, %d particles)\n", "level 1, overview", full,
                full / clearOnly, stats.drawCalls, stats.triangles, stats.shadowCasters, stats.particles);
    for (auto& [name, ms] : parts) std::printf("  %-40s %8.2f %6.1fx\n", ("level 1, " + name).c_str(), ms, ms / clearOnly);
    // 16.7 ms is one frame at 60 fps. The verdict is only printed: a missed goal still exits with
    // 0.
    std::printf("goal at most 16.7 ms: %s\n", full <= 16.7 ? "met" : "missed");
    return 0;
}
