// Offscreen frame of the jackhammer stage against the drill stage's, at
// 1280x720 on two llvmpipe threads, in one world loaded the way the program
// loads it:
//   drill   build scene 1 (the drill stage) waiting for the start tap (the baseline);
//   hilti   the jackhammer showcase scene (the one hilti_stage.txt is laid out
//           for, loaded by file name) waiting for the start tap;
//   broken  the same after its demo script broke every rock (played on a tiny
//           surface to save time), pieces and debris lying about.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/FrameStats.h"
#include "bench/support/RenderTiming.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/data/Content.h"
#include "engine/data/DataProblem.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/platform/Window.h"
#include "engine/render/GlBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/services/Services.h"
#include "engine/storage/Storage.h"
#include "tests/support/TextFiles.h"

using namespace eng;
using Clock = std::chrono::steady_clock;

namespace {

constexpr float kDt = 1.0f / 60.0f;

double TimeFrames(World& world, RenderSystem& rs, Window& window, int frames) {
    return bench::TimeRenderedFrames(world, rs, window, frames, kDt);
}

bool Load(World& world, int index) {
    SceneManager::LoadScene(index);
    for (int i = 0; i < 600 && SceneManager::activeSceneBuildIndex() != index; ++i) world.Tick(kDt);
    return SceneManager::activeSceneBuildIndex() == index;
}

bool Load(World& world, const char* sceneFile) {
    auto load = SceneManager::LoadSceneFile(sceneFile, false);
    for (int i = 0; i < 600 && !load->isDone(); ++i) world.Tick(kDt);
    return load->isDone() && !load->failed();
}


}  // namespace

int main() {
    setenv("LP_NUM_THREADS", "2", 0);
    Log::SetQuiet(true);
    Log::SetMinimumLevel(LogLevel::Error);
    std::string error;
    auto window = Window::Create(RunMode::Offscreen, 1280, 720, "bench", error);
    if (!window) {
        std::printf("hilti render bench skipped: %s\n", error.c_str());
        return 0;
    }
    bench::RunDataFolder data("hiltibench-render");
    Content::SetRoot(std::string(EXCAVATOR_SOURCE_DIR) + "/content");
    Random::InitState(0);

    double drill = 0, hilti = 0, broken = 0;
    RenderStats drillStats, hiltiStats, brokenStats;
    bool played = false;
    {
        World world;
        RenderSystem& rs = world.GetSystem<RenderSystem>();
        if (!bench::AttachRenderer(rs, *window, "hilti render bench")) return 0;
        DataProblems problems;
        ProjectSettings::Load(problems);
        SceneManager::LoadBuildSettings(problems);

        if (!Load(world, 1)) return 1;
        TimeFrames(world, rs, *window, 30);
        drill = TimeFrames(world, rs, *window, 60);
        drillStats = rs.stats();

        if (!Load(world, "demo/stages/hilti_stage.json")) return 1;
        TimeFrames(world, rs, *window, 30);
        hilti = TimeFrames(world, rs, *window, 60);
        hiltiStats = rs.stats();

        std::string text = test::ReadFile(std::string(EXCAVATOR_SOURCE_DIR) + "/content/demo/hilti_stage.txt");
        text = text.substr(text.find("tap HUD/FullscreenButton"));
        std::string cleaned;
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find('\n', at);
            std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
            if (line.rfind("screenshot", 0) != 0 && line.rfind("quit", 0) != 0) cleaned += line;
            at = end == std::string::npos ? text.size() : end + 1;
        }
        InputScript script;
        std::vector<std::string> errors;
        if (InputScript::Parse(cleaned, "hilti_stage.txt", script, errors)) {
            // The script's pointer places are pixels of a 1280x720 screen: only the drawn surface shrinks.
            rs.SetSurfaceSize(64, 36);
            auto& player = world.GetSystem<InputScriptPlayer>();
            player.Play(std::move(script));
            for (int i = 0; i < 60 * 120 && !player.finished(); ++i) world.Tick(kDt);
            played = player.finished() && !player.failed();
            rs.SetSurfaceSize(1280, 720);
        }
        TimeFrames(world, rs, *window, 30);
        broken = TimeFrames(world, rs, *window, 60);
        brokenStats = rs.stats();
        rs.SetBackend(nullptr);
    }

    auto row = [&](const char* name, double ms, const RenderStats& s) {
        std::printf("  %-36s %8.2f %6.2fx  (%d draws, %d triangles, %d shadow casters, %d particles)\n", name, ms, ms / drill,
                    s.drawCalls, s.triangles, s.shadowCasters, s.particles);
    };
    std::printf("Offscreen frame, median ms:\n");
    row("drill stage, waiting (baseline)", drill, drillStats);
    row("jackhammer stage, waiting", hilti, hiltiStats);
    row(played ? "jackhammer stage, every rock broken" : "jackhammer stage (demo script failed)", broken, brokenStats);
    return played ? 0 : 1;
}
