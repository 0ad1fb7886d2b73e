// Offscreen frame time of every stage of every level scene in the build list
// (each stage's resume position set, the start tapped, the digger view
// reached), and of the demo scene, at 1280x720 on however many llvmpipe
// threads LP_NUM_THREADS gives: once at full scale, once with the dynamic
// resolution aiming at 60 fps. Against a frame that only clears, measured in
// the same run. Stages are found by loading each scene and reading its stage
// sequencer's list, so new stages are measured as soon as they are placed.
// run_stage_bench.sh runs this at 2 and 8 threads and prints one table.
//   bench_stage_frames [--frames N] [--only NAME]
// Prints a readable table and, for the script, one line per measurement:
//   row <name> <full ms> <dynamic ms> <dynamic mean scale> <dynamic lowest scale> <triangles> <draws>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/FrameStats.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/data/Content.h"
#include "engine/data/DataProblem.h"
#include "engine/data/EnumInfo.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/services/Services.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Storage.h"
#include "game/flow/ProgressKeys.h"
#include "game/flow/StageManager.h"

using namespace eng;
using Clock = std::chrono::steady_clock;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kWidth = 1280, kHeight = 720;
constexpr const char* kDemoScene = "demo/demo.json";

struct Measure {
    double medianMs = 0;
    float meanScale = 1, minScale = 1;
    int triangles = 0, drawCalls = 0;
};

struct Entry {
    std::string name;  ///< "Level1 stage 1 (Drill)"
    int buildIndex;
    int stage;  ///< -1: a scene without stages
};

using DataFolder = bench::RunDataFolder;

/// Median ms of `frames` frames, each waited for on the GPU, with the scale they were drawn at.
Measure TimeFrames(World& world, RenderSystem& rs, Window& window, int frames) {
    std::vector<double> ms;
    Measure m;
    double scales = 0;
    m.minScale = 1;
    for (int i = 0; i < frames; ++i) {
        auto t0 = Clock::now();
        world.Tick(kDt);
        rs.backend()->Finish();
        window.Swap();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        scales += rs.stats().renderScale;
        m.minScale = std::min(m.minScale, rs.stats().renderScale);
    }
    std::sort(ms.begin(), ms.end());
    m.medianMs = ms[ms.size() / 2];
    m.meanScale = static_cast<float>(scales / frames);
    m.triangles = rs.stats().triangles;
    m.drawCalls = rs.stats().drawCalls;
    return m;
}

/// Frames for `seconds` of wall time: long enough for the dynamic scale to settle.
void RunFor(World& world, RenderSystem& rs, Window& window, double seconds) {
    auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < until) {
        world.Tick(kDt);
        rs.backend()->Finish();
        window.Swap();
    }
}

bool LoadBuildList() {
    DataProblems problems;
    ProjectSettings::Load(problems);
    SceneManager::LoadBuildSettings(problems);
    for (auto& p : problems) std::fprintf(stderr, "%s\n", p.ToString().c_str());
    std::vector<std::string> list = SceneManager::buildList();
    if (list.empty()) return false;
    list.push_back(kDemoScene);
    SceneManager::SetBuildList(list);
    return true;
}

bool WaitForScene(World& world, int buildIndex) {
    for (int i = 0; i < 60 * 60 && SceneManager::activeSceneBuildIndex() != buildIndex; ++i) world.Tick(kDt);
    return SceneManager::activeSceneBuildIndex() == buildIndex;
}

struct Bench {
    Window& window;
    int frames;

    /// A world with the backend attached, drawing at the window's size.
    std::unique_ptr<World> NewWorld(std::string& error) {
        auto world = std::make_unique<World>();
        RenderSystem& rs = world->GetSystem<RenderSystem>();
        auto backend = CreateGlBackend(&Window::GetProcAddress, window.gles(), error);
        if (!backend) return nullptr;
        rs.SetBackend(std::move(backend));
        rs.SetResolutionOverrides({false, 1.0f, 60});
        Application::SetHeadless(false);
        Screen::SetSize(kWidth, kHeight);
        rs.SetSurfaceSize(kWidth, kHeight);
        return world;
    }

    Measure ClearOnly(std::string& error) {
        DataFolder data("stagebench");
        auto world = NewWorld(error);
        if (!world) return {};
        GameObject* cam = world->CreateGameObject("ClearCamera");
        cam->AddComponent<Camera>()->clearFlags = CameraClearFlags::SolidColor;
        RenderSystem& rs = world->GetSystem<RenderSystem>();
        TimeFrames(*world, rs, window, 20);
        Measure m = TimeFrames(*world, rs, window, frames);
        world->GetSystem<RenderSystem>().SetBackend(nullptr);
        return m;
    }

    /// Loads every scene after the boot scene once to read its stage list.
    std::vector<Entry> Discover(std::string& error) {
        std::vector<Entry> out;
        int count = SceneManager::sceneCountInBuildSettings();
        for (int index = 1; index < count; ++index) {
            DataFolder data("stagebench");
            auto world = NewWorld(error);
            if (!world) return out;
            SceneManager::LoadScene(index);
            std::string scene = std::filesystem::path(SceneManager::buildList()[static_cast<size_t>(index)]).stem().string();
            if (!WaitForScene(*world, index)) {
                std::fprintf(stderr, "stage bench: %s did not load\n", scene.c_str());
                continue;
            }
            StageManager* stages = FindObjectOfType<StageManager>();
            size_t n = stages ? stages->Stages().size() : 0;
            if (n == 0) out.push_back({scene, index, -1});
            for (size_t k = 0; k < n; ++k) {
                const char* kind = EnumInfoOf<StageTypes>().NameOf(static_cast<int>(stages->Stages()[k]));
                out.push_back({scene + " stage " + std::to_string(k + 1) + " (" + (kind ? kind : "?") + ")", index, static_cast<int>(k)});
            }
            world->GetSystem<RenderSystem>().SetBackend(nullptr);
        }
        return out;
    }

    /// The entry's scene at its stage, in the digger view: full scale, then dynamic at 60 fps.
    bool Run(const Entry& e, Measure& full, Measure& dynamic, std::string& error) {
        DataFolder data("stagebench");
        if (e.stage >= 0) PlayerPrefs::SetInt(ProgressKeys::LoadedState, e.stage);
        auto world = NewWorld(error);
        if (!world) return false;
        RenderSystem& rs = world->GetSystem<RenderSystem>();
        SceneManager::LoadScene(e.buildIndex);
        if (!WaitForScene(*world, e.buildIndex)) {
            error = e.name + " did not load";
            return false;
        }
        if (e.stage >= 0) {
            // The player's first tap, then the camera's move into the digger view.
            InputScript script;
            std::vector<std::string> problems;
            if (!InputScript::Parse("wait frames 2\ntap HUD/FullscreenButton\nwait 3\n", "stage-bench", script, problems)) {
                error = "the start script does not parse";
                return false;
            }
            world->GetSystem<InputScriptPlayer>().Play(script);
        }
        for (int i = 0; i < 200; ++i) world->Tick(kDt);
        TimeFrames(*world, rs, window, 20);
        full = TimeFrames(*world, rs, window, frames);
        rs.SetResolutionOverrides({true, std::nullopt, 60});
        RunFor(*world, rs, window, 6.0);
        dynamic = TimeFrames(*world, rs, window, frames);
        rs.SetBackend(nullptr);
        return true;
    }
};

}  // namespace

int main(int argc, char** argv) {
    setenv("LP_NUM_THREADS", "2", 0);
    int frames = 60;
    std::string only;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--frames") frames = std::max(5, std::atoi(argv[i + 1]));
        else if (a == "--only") only = argv[i + 1];
    }
    Log::SetQuiet(true);
    Log::SetMinimumLevel(LogLevel::Error);
    std::string error;
    auto window = Window::Create(RunMode::Offscreen, kWidth, kHeight, "bench", error);
    if (!window) {
        std::printf("stage bench skipped: %s\n", error.c_str());
        return 0;
    }
    Content::SetRoot(std::string(EXCAVATOR_SOURCE_DIR) + "/content");
    Random::InitState(0);
    if (!LoadBuildList()) {
        std::printf("stage bench: no build list\n");
        return 1;
    }
    const char* threads = std::getenv("LP_NUM_THREADS");
    Bench bench{*window, frames};
    Measure clear = bench.ClearOnly(error);
    if (clear.medianMs <= 0) {
        std::printf("stage bench skipped: %s\n", error.c_str());
        return 0;
    }
    std::printf("Stage frames, offscreen %dx%d, LP_NUM_THREADS=%s, median of %d frames\n", kWidth, kHeight, threads, frames);
    std::printf("row\tclear only\t%.2f\t%.2f\t1.00\t1.00\t0\t0\n", clear.medianMs, clear.medianMs);
    std::printf("  %-34s %9s %7s %9s %7s %6s %9s\n", "stage", "full ms", "x clear", "dyn ms", "x clear", "scale", "triangles");
    std::printf("  %-34s %9.2f %7.1f\n", "clear only (baseline)", clear.medianMs, 1.0);
    int status = 0;
    for (const Entry& e : bench.Discover(error)) {
        if (!only.empty() && e.name.find(only) == std::string::npos) continue;
        Measure full, dyn;
        if (!bench.Run(e, full, dyn, error)) {
            std::printf("  %-34s failed: %s\n", e.name.c_str(), error.c_str());
            status = 1;
            continue;
        }
        std::printf("row\t%s\t%.2f\t%.2f\t%.2f\t%.2f\t%d\t%d\n", e.name.c_str(), full.medianMs, dyn.medianMs, dyn.meanScale, dyn.minScale,
                    full.triangles, full.drawCalls);
        std::printf("  %-34s %9.2f %7.1f %9.2f %7.1f %6.2f %9d\n", e.name.c_str(), full.medianMs, full.medianMs / clear.medianMs, dyn.medianMs,
                    dyn.medianMs / clear.medianMs, dyn.meanScale, full.triangles);
    }
    return status;
}
