// Milliseconds per frame of the jackhammer stage (its showcase scene, the one
// hilti_stage.txt is laid out for) stepped headless at 1/60 s on one thread,
// loaded the way the program loads a scene file:
//   idle      the scene waiting for the start tap;
//   hammering the demo script from the start tap until the first rock
//             breaks: the hammer running on a whole rock (the baseline);
//   played    the whole demo script from the start tap;
//   tumbling  the 3 s after each rock breaks, while its pieces fly and settle;
//   settled   the stage with every piece lying on the ground.
// Prints median, mean and 95th percentile per run and each against the
// baseline, and how many loose bodies are still awake at the end
// (HILTI_BENCH_VERBOSE=1 lists them).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "bench/support/FrameStats.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Content.h"
#include "engine/data/DataProblem.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/Services.h"
#include "engine/shatter/ShatterComponent.h"
#include "engine/storage/Storage.h"
#include "tests/support/TextFiles.h"

using namespace eng;
using Clock = std::chrono::steady_clock;

using bench::Summarise;
using Summary = bench::FrameSummary;
using bench::TickMs;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr const char* kSceneFile = "demo/stages/hilti_stage.json";


void Print(const char* name, const Summary& s, const Summary& base) {
    std::printf("%-9s %6zu frames  median %7.3f ms  mean %7.3f ms  p95 %7.3f ms  median x%.2f of hammering\n", name, s.frames,
                s.median, s.mean, s.p95, base.median > 0 ? s.median / base.median : 0.0);
}

}  // namespace

int main() {
    Log::SetQuiet(true);
    bench::RunDataFolder data("hiltibench");
    Content::SetRoot(std::string(EXCAVATOR_SOURCE_DIR) + "/content");
    World world;
    DataProblems problems;
    ProjectSettings::Load(problems);
    SceneManager::LoadBuildSettings(problems);
    auto load = SceneManager::LoadSceneFile(kSceneFile, false);
    for (int i = 0; i < 600 && !load->isDone(); ++i) world.Tick(kDt);
    if (!load->isDone()) {
        std::fprintf(stderr, "hilti bench: %s did not load\n", kSceneFile);
        return 1;
    }
    for (int i = 0; i < 60; ++i) world.Tick(kDt);

    std::vector<double> idle;
    for (int i = 0; i < 600; ++i) idle.push_back(TickMs(world, kDt));

    InputScript script;
    std::vector<std::string> errors;
    std::string text = test::ReadFile(std::string(EXCAVATOR_SOURCE_DIR) + "/content/demo/hilti_stage.txt");
    // The scene is in already: start at the start tap.
    text = text.substr(text.find("tap HUD/FullscreenButton"));
    if (!InputScript::Parse(text, "hilti_stage.txt", script, errors)) return 1;
    auto& player = world.GetSystem<InputScriptPlayer>();
    player.Play(std::move(script));
    LogCapture log;
    std::vector<double> played, tumbling, hammering;
    int tumbleLeft = 0, shattered = 0;
    for (int i = 0; i < 60 * 120 && !player.finished(); ++i) {
        double ms = TickMs(world, kDt);
        played.push_back(ms);
        if (shattered == 0) hammering.push_back(ms);
        int now = log.Count("Shattered ");
        if (now > shattered) tumbleLeft = 180;
        shattered = now;
        if (tumbleLeft > 0) {
            tumbling.push_back(ms);
            --tumbleLeft;
        }
    }
    if (player.failed()) std::fprintf(stderr, "hilti bench: the demo script failed: %s\n", player.failure().c_str());
    std::vector<double> settled;
    for (int i = 0; i < 600; ++i) settled.push_back(TickMs(world, kDt));
    int pieces = 0, bodies = 0, awake = 0;
    for (auto* s : FindObjectsOfType<ShatterComponent>())
        if (s->generation > 1) ++pieces;
    for (auto* rb : FindObjectsOfType<Rigidbody>()) {
        if (rb->isKinematic) continue;
        ++bodies;
        if (!rb->IsSleeping()) {
            ++awake;
            if (getenv("HILTI_BENCH_VERBOSE"))
                std::printf("awake %s v %.4f w %.4f y %.3f\n", rb->gameObject()->name().c_str(), rb->velocity().magnitude(),
                            rb->angularVelocity().magnitude(), rb->transform()->position().y);
        }
    }

    Summary base = Summarise(hammering);
    std::printf("jackhammer stage headless, 1/60 s frames, one thread; %d rocks broken into %d pieces; "
                "at the end %d loose bodies (pieces and debris), %d awake\n",
                shattered, pieces, bodies, awake);
    Print("idle", Summarise(idle), base);
    Print("hammering", base, base);
    Print("played", Summarise(played), base);
    Print("tumbling", Summarise(tumbling), base);
    Print("settled", Summarise(settled), base);
    return player.failed() ? 1 : 0;
}
