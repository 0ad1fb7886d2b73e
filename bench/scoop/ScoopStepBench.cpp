// Milliseconds per frame of the first zone stepped headless at 1/60 s on one
// thread, loaded the way the program loads it. Two runs in one process:
//   drill   the zone from a fresh data folder, its demo script (zone1.txt) up
//           to the end of the drilling day: the baseline;
//   scoop   the zone resumed at its scooping day with 60 more lumps poured into
//           the truck at the pick-up point, so that the pit's 90 and the truck's
//           60 (150 rigid lumps) are all loose. Its frames are split into the
//           first five seconds (everything falling and settling) and the ten
//           after (settled, the truck's load and the pit at rest), and the
//           zone script's scooping part is played in a third window.
// Prints median, mean and 95th percentile per window and each against the baseline.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/BenchTiming.h"
#include "bench/support/FrameStats.h"
#include "bench/support/HeadlessRun.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/data/Content.h"
#include "engine/data/DataProblem.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/data/Template.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Screen.h"
#include "engine/services/Services.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Storage.h"
#include "game/sites/TruckAnimation.h"
#include "game/tools/CollactableRock.h"

using namespace eng;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kLevelIndex = 1;
constexpr int kExtraLumps = 60;

using Summary = bench::FrameSummary;
using bench::Summarise;

double TickMs(World& world) {
    return bench::Millis([&] { world.Tick(kDt); });
}

bool StartLevel(World& world) {
    DataProblems problems;
    ProjectSettings::Load(problems);
    SceneManager::LoadBuildSettings(problems);
    SceneManager::LoadScene(kLevelIndex);
    for (int i = 0; i < 60 * 600; ++i) {
        world.Tick(kDt);
        if (SceneManager::activeSceneBuildIndex() == kLevelIndex) return true;
    }
    std::fprintf(stderr, "scoop bench: the first zone did not load\n");
    return false;
}

/// A part of the zone script: from `from` (or its start) up to `to`, then quit.
bool ScriptPart(const char* from, const char* to, InputScript& script) {
    const std::string path = std::string(EXCAVATOR_SOURCE_DIR) + "/content/demo/zone1.txt";
    std::ifstream f(path);
    std::stringstream text;
    text << f.rdbuf();
    std::string s = text.str();
    size_t begin = from ? s.find(from) : 0, end = s.find(to);
    if (begin == std::string::npos || end == std::string::npos || end < begin) {
        std::fprintf(stderr, "scoop bench: %s lacks the part \"%s\"\n", path.c_str(), to);
        return false;
    }
    std::string part = s.substr(begin, end - begin);
    // A resumed day starts its script at the start tap.
    if (from) part = "wait frames 2\ntap HUD/FullscreenButton\nwait 2.5\n" + part;
    std::vector<std::string> errors;
    if (!InputScript::Parse(part + "quit\n", path, script, errors)) {
        for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        return false;
    }
    return true;
}

bool Play(World& world, InputScript script, std::vector<double>& ms) {
    auto& player = world.GetSystem<InputScriptPlayer>();
    player.Play(std::move(script));
    for (int i = 0; i < 60 * 300 && !player.finished(); ++i) ms.push_back(TickMs(world));
    if (!player.finished() || player.failed()) {
        std::fprintf(stderr, "scoop bench: the script did not finish: %s\n", player.failure().c_str());
        return false;
    }
    return true;
}

bool DrillDay(Summary& out) {
    InputScript script;
    if (!ScriptPart(nullptr, "# Continue: the rig parks", script)) return false;
    bench::RunDataFolder data("scoopbench");
    World world;
    std::vector<double> ms;
    // The script waits for the zone itself.
    DataProblems problems;
    ProjectSettings::Load(problems);
    SceneManager::LoadBuildSettings(problems);
    SceneManager::LoadScene(kLevelIndex);
    if (!Play(world, std::move(script), ms)) return false;
    out = Summarise(ms);
    return true;
}

struct ScoopRun {
    Summary falling, settled, played;
    int lumps = 0, loose = 0;
};

bool ScoopDay(ScoopRun& out) {
    InputScript script;
    if (!ScriptPart("# Load 1", "# The bar is full", script)) return false;
    bench::RunDataFolder data("scoopbench");
    PlayerPrefs::SetInt("LoadedState", 1);
    PlayerPrefs::SetInt("Level", 2);
    World world;
    if (!StartLevel(world)) return false;
    auto* truck = FindObjectOfType<TruckAnimation>();
    if (!truck) return false;
    // Poured above the bed where the truck stops, in a loose heap.
    for (int i = 0; i < kExtraLumps; ++i) {
        GameObject* lump = Template("prefabs/clayLump.json").Instantiate();
        if (!lump) return false;
        lump->transform()->SetPosition(truck->pickUpPoint + Vector3{(i % 5 - 2) * 0.3f, 2.0f + (i / 25) * 0.3f,
                                                                    ((i / 5) % 5 - 2) * 0.4f});
    }
    std::vector<double> falling, settled, played;
    for (int i = 0; i < 300; ++i) falling.push_back(TickMs(world));
    for (int i = 0; i < 600; ++i) settled.push_back(TickMs(world));
    for (CollactableRock* r : FindObjectsOfType<CollactableRock>()) {
        ++out.lumps;
        out.loose += r->rb && !r->rb->isKinematic;
    }
    if (!Play(world, std::move(script), played)) return false;
    out.falling = Summarise(falling);
    out.settled = Summarise(settled);
    out.played = Summarise(played);
    return true;
}

void Row(const char* what, const Summary& s, const Summary& base) { bench::PrintRow(what, s, base, 44); }

}  // namespace

int main() {
    bench::StartHeadless(EXCAVATOR_SOURCE_DIR);

    Random::InitState(0);
    Summary drill;
    bool drillOk = DrillDay(drill);
    Random::InitState(0);
    ScoopRun scoop;
    bool scoopOk = ScoopDay(scoop);

    std::printf("First zone stepped headless at 1/60 s, one thread, ms per frame:\n");
    std::printf("  %-44s %6s %8s %8s %8s %9s\n", "run", "frames", "median", "mean", "p95", "vs drill");
    if (drillOk) Row("drilling day, demo script (baseline)", drill, drill);
    if (scoopOk) {
        std::printf("  scooping day: %d lumps, %d of them loose\n", scoop.lumps, scoop.loose);
        Row("scooping day, first 5 s (lumps falling)", scoop.falling, drill);
        Row("scooping day, next 10 s (lumps settled)", scoop.settled, drill);
        Row("scooping day, demo script's loads", scoop.played, drill);
        double worst = std::max({scoop.falling.mean, scoop.settled.mean, scoop.played.mean});
        std::printf("goal at most 2 ms per frame (mean of the slowest window %.3f ms): %s\n", worst,
                    worst <= 2.0 ? "met" : "missed");
    }
    return drillOk && scoopOk ? 0 : 1;
}
