// Milliseconds per frame of a lifting stage stepped headless at 1/60 s on one
// thread while the claw or the magnet carries a load, against the drilling
// stage's digging frames in the same process. Both are played by their
// committed demo scripts, loaded the way the program loads them:
//   drilling  level 1 (build scene 1), drill_slice.txt up to its continue tap;
//             frames in which the terrain's heights changed (the baseline);
//   lifting   the lifting showcase scene (demo/stages/lift_stage.json, loaded
//             by file name), lift_stage.txt: the crane stage and the magnet
//             stages; frames in which the mounted tool holds a load.
// Prints median, mean and 95th percentile per run and each against the baseline.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/BenchTiming.h"
#include "bench/support/FrameStats.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/data/Content.h"
#include "engine/data/DataProblem.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainData.h"
#include "engine/render/Screen.h"
#include "engine/services/Services.h"
#include "engine/storage/Storage.h"
#include "game/digger/Digger.h"
#include "game/digger/Hand.h"
#include "game/tools/LiftingTool.h"

using namespace eng;

namespace {

constexpr float kDt = 1.0f / 60.0f;

using Summary = bench::FrameSummary;
using bench::Summarise;

/// A committed demo script, cut before `cutAt` (when given) and ended with quit.
bool LoadScript(const char* file, const char* cutAt, InputScript& script) {
    const std::string path = std::string(EXCAVATOR_SOURCE_DIR) + "/content/demo/" + file;
    std::ifstream f(path);
    std::stringstream text;
    text << f.rdbuf();
    std::string s = text.str();
    if (cutAt) {
        auto cut = s.find(cutAt);
        if (cut == std::string::npos) {
            std::fprintf(stderr, "lift bench: %s has no step \"%s\"\n", path.c_str(), cutAt);
            return false;
        }
        s = s.substr(0, cut) + "quit\n";
    }
    std::vector<std::string> errors;
    if (s.empty() || !InputScript::Parse(s, path, script, errors)) {
        for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        std::fprintf(stderr, "lift bench: %s cannot be played\n", path.c_str());
        return false;
    }
    return true;
}

/// Plays the script in build scene `index`, or in `sceneFile` when one is named;
/// `pick` decides which frames are sampled.
template <class Pick>
bool Play(const char* file, const char* cutAt, int index, const char* sceneFile, Pick pick, Summary& out) {
    InputScript script;
    if (!LoadScript(file, cutAt, script)) return false;
    bench::RunDataFolder data("liftbench");
    World world;
    auto& player = world.GetSystem<InputScriptPlayer>();
    player.Play(std::move(script));
    DataProblems problems;
    ProjectSettings::Load(problems);
    SceneManager::LoadBuildSettings(problems);
    if (sceneFile)
        SceneManager::LoadSceneFile(sceneFile);
    else
        SceneManager::LoadScene(index);
    std::vector<double> sampled;
    for (int i = 0; i < 60 * 300 && !player.finished(); ++i) {
        bool before = pick(true);
        double ms = bench::Millis([&] { world.Tick(kDt); });
        if (before && pick(false)) sampled.push_back(ms);
    }
    if (!player.finished() || player.failed()) {
        std::fprintf(stderr, "lift bench: %s did not finish: %s\n", file, player.failure().c_str());
        return false;
    }
    out = Summarise(sampled);
    return !sampled.empty();
}

void Row(const char* what, const Summary& s, const Summary& base) {
    std::printf("  %-40s %6zu %8.3f %8.3f %8.3f %8.2fx\n", what, s.frames, s.median, s.mean, s.p95,
                base.median > 0 ? s.median / base.median : 0.0);
}

}  // namespace

int main() {
    Log::SetQuiet(true);
    Log::SetMinimumLevel(LogLevel::Error);
    Application::SetHeadless(true);
    Screen::SetSize(1280, 720);  // the scripts' pixel places are the window's
    Content::SetRoot(std::string(EXCAVATOR_SOURCE_DIR) + "/content");

    // Drilling frames: the terrain's heights changed during the frame.
    Random::InitState(0);
    Summary drilling;
    uint64_t heights = 0;
    bool drillOk = Play("drill_slice.txt", "# Continue", 1, nullptr,
                        [&](bool before) {
                            auto* terrain = FindObjectOfType<Terrain>();
                            if (!terrain || !terrain->terrainData) return false;
                            uint64_t v = terrain->terrainData->heightsVersion();
                            if (before) heights = v;
                            return before || v != heights;
                        },
                        drilling);

    // Carrying frames: the mounted lifting tool holds a load through the frame.
    Random::InitState(0);
    Summary carrying;
    bool liftOk = Play("lift_stage.txt", nullptr, -1, "demo/stages/lift_stage.json",
                       [](bool) {
                           auto* digger = FindObjectOfType<Digger>();
                           auto* tool = digger && digger->Hand() ? dynamic_cast<LiftingTool*>(digger->Hand()->SelectedHand())
                                                                 : nullptr;
                           return tool && tool->IsHoldingObject();
                       },
                       carrying);

    std::printf("Lifting stage stepped headless at 1/60 s, one thread, ms per frame:\n");
    std::printf("  %-40s %6s %8s %8s %8s %9s\n", "run", "frames", "median", "mean", "p95", "vs drill");
    if (drillOk) Row("level 1, drilling (baseline)", drilling, drilling);
    if (liftOk) Row("lifting showcase, claw or magnet carrying", carrying, drilling);
    if (liftOk)
        std::printf("goal at most 2 ms per carrying frame (mean %.3f ms): %s\n", carrying.mean,
                    carrying.mean <= 2.0 ? "met" : "missed");
    return drillOk && liftOk ? 0 : 1;
}
