// Milliseconds per frame of the first level scene stepped headless at 1/60 s
// on one thread, loaded the way the program loads it (content root, project
// settings, build list, build scene 1). Four runs in one process:
//   empty   the same kind of world with no scene at all;
//   boot    the boot scene (build scene 0) while its boot screen is up, the baseline;
//   idle    the level scene waiting for the start tap;
//   played  the demo script up to its continue tap: start, lever on, the
//           drill lowered onto the patch and swept until the bar fills. Frames
//           in which the terrain's heights changed are the drilling frames.
// Prints median, mean and 95th percentile per run and each against the baseline.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>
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
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainData.h"
#include "engine/render/Screen.h"
#include "engine/services/Services.h"
#include "engine/storage/Storage.h"

using namespace eng;
using Clock = std::chrono::steady_clock;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kWarmup = 120;
constexpr int kIdleFrames = 1200;
constexpr int kBootIndex = 0;
constexpr int kLevelIndex = 1;

using Summary = bench::FrameSummary;
using bench::Summarise;

double TickMs(World& world) {
    auto t0 = Clock::now();
    world.Tick(kDt);
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

/// A fresh data folder per run, so a save of one run never changes the next.
struct DataFolder : bench::RunDataFolder {
    DataFolder() : RunDataFolder("slicebench") {}
};

/// What app/main.cpp does before the first frame, then a build scene.
bool StartScene(int buildIndex) {
    DataProblems problems;
    ProjectSettings::Load(problems);
    SceneManager::LoadBuildSettings(problems);
    for (auto& p : problems) std::fprintf(stderr, "%s\n", p.ToString().c_str());
    if (SceneManager::sceneCountInBuildSettings() <= buildIndex) {
        std::fprintf(stderr, "slice bench: the build list has no scene %d\n", buildIndex);
        return false;
    }
    SceneManager::LoadScene(buildIndex);
    return true;
}

/// Steps until the scene is the active one (the scene reader runs beside the frames).
bool WaitForScene(World& world, int buildIndex) {
    for (int i = 0; i < 60 * 60; ++i) {
        world.Tick(kDt);
        if (SceneManager::activeSceneBuildIndex() == buildIndex) return true;
    }
    std::fprintf(stderr, "slice bench: build scene %d did not load within 60 s of frames\n", buildIndex);
    return false;
}

int ActiveObjects(const World& world) {
    int n = 0;
    world.ForEachObject([&](GameObject*) { ++n; }, false);
    return n;
}

Summary EmptyWorld() {
    DataFolder data;
    World world;
    for (int i = 0; i < kWarmup; ++i) world.Tick(kDt);
    std::vector<double> ms;
    for (int i = 0; i < kIdleFrames; ++i) ms.push_back(TickMs(world));
    return Summarise(ms);
}

/// The boot screen stays up for two seconds before the first zone replaces it:
/// the frames in between, less the first few, are the boot scene's.
bool BootScene(Summary& out) {
    DataFolder data;
    World world;
    if (!StartScene(kBootIndex) || !WaitForScene(world, kBootIndex)) return false;
    for (int i = 0; i < 10; ++i) world.Tick(kDt);
    std::vector<double> ms;
    for (int i = 0; i < 60 * 10 && SceneManager::activeSceneBuildIndex() == kBootIndex; ++i) ms.push_back(TickMs(world));
    if (ms.size() > 10) ms.resize(ms.size() - 10);  // the frames that hand over to the level
    out = Summarise(ms);
    return !ms.empty();
}

bool IdleLevel(Summary& out, int& objects) {
    DataFolder data;
    World world;
    if (!StartScene(kLevelIndex) || !WaitForScene(world, kLevelIndex)) return false;
    for (int i = 0; i < kWarmup; ++i) world.Tick(kDt);
    objects = ActiveObjects(world);
    std::vector<double> ms;
    for (int i = 0; i < kIdleFrames; ++i) ms.push_back(TickMs(world));
    out = Summarise(ms);
    return true;
}

/// The committed demo script up to its continue tap: the next zone is not part of the slice.
bool SliceScript(InputScript& script) {
    const std::string path = std::string(EXCAVATOR_SOURCE_DIR) + "/content/demo/drill_slice.txt";
    std::ifstream f(path);
    std::stringstream text;
    text << f.rdbuf();
    std::string s = text.str();
    auto cut = s.find("# Continue");
    if (s.empty() || cut == std::string::npos) {
        std::fprintf(stderr, "slice bench: %s is missing or has no continue step\n", path.c_str());
        return false;
    }
    std::vector<std::string> errors;
    if (!InputScript::Parse(s.substr(0, cut) + "quit\n", path, script, errors)) {
        for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        return false;
    }
    return true;
}

struct Played {
    Summary all, drilling, other;
    bool ok = false;
};

Played PlayedLevel() {
    Played out;
    InputScript script;
    if (!SliceScript(script)) return out;
    DataFolder data;
    World world;
    auto& player = world.GetSystem<InputScriptPlayer>();
    player.Play(std::move(script));
    if (!StartScene(kLevelIndex) || !WaitForScene(world, kLevelIndex)) return out;
    auto* terrain = FindObjectOfType<Terrain>();
    if (!terrain || !terrain->terrainData) {
        std::fprintf(stderr, "slice bench: the level scene has no terrain\n");
        return out;
    }
    std::vector<double> all, drilling, other;
    for (int i = 0; i < 60 * 120 && !player.finished(); ++i) {
        uint64_t before = terrain->terrainData->heightsVersion();
        double ms = TickMs(world);
        all.push_back(ms);
        (terrain->terrainData->heightsVersion() != before ? drilling : other).push_back(ms);
    }
    if (!player.finished() || player.failed()) {
        std::fprintf(stderr, "slice bench: the demo script did not finish: %s\n", player.failure().c_str());
        return out;
    }
    out.all = Summarise(all);
    out.drilling = Summarise(drilling);
    out.other = Summarise(other);
    out.ok = out.drilling.frames > 0;
    if (!out.ok) std::fprintf(stderr, "slice bench: the demo script never dug the terrain\n");
    return out;
}

void Row(const char* what, const Summary& s, const Summary& base) {
    std::printf("  %-36s %6zu %8.3f %8.3f %8.3f %8.2fx\n", what, s.frames, s.median, s.mean, s.p95, base.median > 0 ? s.median / base.median : 0.0);
}

}  // namespace

int main() {
    Log::SetQuiet(true);
    Log::SetMinimumLevel(LogLevel::Error);
    Application::SetHeadless(true);
    Screen::SetSize(1280, 720);  // the script's pixel places are the window's
    Content::SetRoot(std::string(EXCAVATOR_SOURCE_DIR) + "/content");

    Random::InitState(0);
    Summary empty = EmptyWorld();
    Random::InitState(0);
    Summary boot;
    bool bootOk = BootScene(boot);
    Random::InitState(0);
    Summary idle;
    int objects = 0;
    bool idleOk = IdleLevel(idle, objects);
    Random::InitState(0);
    Played played = PlayedLevel();

    std::printf("Slice scene stepped headless at 1/60 s, one thread, ms per frame (level 1: %d active objects):\n", objects);
    std::printf("  %-36s %6s %8s %8s %8s %9s\n", "run", "frames", "median", "mean", "p95", "vs boot");
    if (!bootOk) std::fprintf(stderr, "slice bench: no boot scene frames to compare with\n");
    Row("empty world", empty, boot);
    if (bootOk) Row("boot scene (baseline)", boot, boot);
    if (idleOk) Row("level 1, waiting for the start tap", idle, boot);
    if (played.ok) {
        Row("level 1, demo script, every frame", played.all, boot);
        Row("level 1, demo script, drilling", played.drilling, boot);
        Row("level 1, demo script, not drilling", played.other, boot);
    }
    double worst = std::max(idleOk ? idle.mean : 0.0, played.ok ? played.drilling.mean : 0.0);
    std::printf("goal at most 2 ms per frame (mean of the slowest run %.3f ms): %s\n", worst, worst <= 2.0 ? "met" : "missed");
    return idleOk && played.ok ? 0 : 1;
}
