// What the desktop controls and the first zone's small scene behaviours cost a
// frame: the first level scene stepped headless at 1/60 s after the start tap,
// as ratios to the same scene with those components switched off, measured in
// the same run (alternating every few frames, totals over the whole run):
//   off      keys, pad, legend, handle layout, arm dragging, hoses, beacon,
//            sign, lesson trigger and lever labels disabled (the baseline);
//   on       all of them on, nobody touching anything;
//   keys     all on, W and D held: the keys drive the arm through the driver.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <unistd.h>
#include <string>
#include <vector>

#include "bench/support/BenchTiming.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Content.h"
#include "engine/data/DataProblem.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/storage/Storage.h"
#include "game/digger/DesktopControls.h"
#include "game/digger/HandlesScreenFit.h"
#include "game/digger/Raycaster.h"
#include "game/fx/LineRenderersController.h"
#include "game/fx/LocalMoveAnimation.h"
#include "game/fx/LookAt.h"
#include "game/fx/Rotetar.h"
#include "game/ui/KeyLegend.h"
#include "game/ui/StageLeverText.h"
#include "game/ui/TutorialTrigger.h"
#include "game/ui/UIManager.h"

using namespace eng;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kFrames = 10;
constexpr int kCycles = 400;

struct Part {
    const char* name;
    std::vector<Behaviour*> components;
};

template <class T>
void Switch(std::vector<Part>& out, const char* name) {
    Part p{name, {}};
    for (T* c : FindObjectsOfType<T>()) p.components.push_back(c);
    out.push_back(std::move(p));
}

}  // namespace

int main() {
    Log::SetQuiet(true);
    const std::string dataDir = (std::filesystem::temp_directory_path() / ("excavator-bench-desktop-" + std::to_string(::getpid()))).string();
    Storage::SetDataDir(dataDir);
    Content::SetRoot(std::string(EXCAVATOR_SOURCE_DIR) + "/content");
    DataProblems problems;
    World world;
    if (!ProjectSettings::Load(problems) || !SceneManager::LoadBuildSettings(problems)) {
        std::fprintf(stderr, "bench_desktop_input: the game's content does not load\n");
        return 1;
    }
    auto load = SceneManager::LoadScene(1);
    for (int i = 0; i < 600 && !load->isDone(); ++i) world.Tick(kDt);
    for (int i = 0; i < 5; ++i) world.Tick(kDt);
    auto* ui = Corvane::Games::Managers::UIManager::Instance();
    if (!ui || !ui->startButton()) {
        std::fprintf(stderr, "bench_desktop_input: no HUD in the first level scene\n");
        return 1;
    }
    ui->startButton()->Press();
    for (int i = 0; i < 180; ++i) world.Tick(kDt);

    std::vector<Part> parts;
    Switch<DesktopControls>(parts, "DesktopControls");
    Switch<KeyLegend>(parts, "KeyLegend");
    Switch<HandlesScreenFit>(parts, "HandlesScreenFit");
    Switch<Raycaster>(parts, "Raycaster");
    Switch<LineRenderersController>(parts, "LineRenderersController");
    Switch<LookAt>(parts, "LookAt");
    Switch<Rotetar>(parts, "Rotetar");
    Switch<LocalMoveAnimation>(parts, "LocalMoveAnimation");
    Switch<TutorialTrigger>(parts, "TutorialTrigger");
    Switch<StageLeverText>(parts, "StageLeverText");
    auto enableOnly = [&](const Part* only, bool on) {
        for (Part& p : parts)
            for (Behaviour* b : p.components) b->SetEnabled(only ? (&p == only) == on : on);
    };
    auto enable = [&](bool on) { enableOnly(nullptr, on); };
    InputSystem& in = world.GetSystem<InputSystem>();
    auto keys = [&](bool down) {
        in.Queue(InputEvent::Key("w", down));
        in.Queue(InputEvent::Key("d", down));
    };
    auto frames = [&] {
        for (int i = 0; i < kFrames; ++i) world.Tick(kDt);
    };

    // Runs alternate with "off" runs every few frames, so the scene's own
    // drift over time (the drill, the lesson, the tweens) falls on both alike.
    auto paired = [&](const std::function<void()>& setUp, const std::function<void()>& tearDown) {
        double offMs = 0, onMs = 0;
        // Which slice goes first flips every cycle: the second of two runs a little faster.
        auto offSlice = [&] {
            enable(false);
            offMs += bench::Millis(frames);
        };
        auto onSlice = [&] {
            setUp();
            onMs += bench::Millis(frames);
            tearDown();
        };
        for (int c = 0; c < kCycles; ++c) {
            if (c % 2 == 0) {
                offSlice();
                onSlice();
            } else {
                onSlice();
                offSlice();
            }
        }
        return std::pair<double, double>{onMs * 1000.0 / (kCycles * kFrames), onMs / offMs};
    };
    std::vector<double> offs;
    for (int c = 0; c < kCycles; ++c) {
        enable(false);
        offs.push_back(bench::Millis(frames) * 1000.0 / kFrames);
    }
    std::printf("First level scene after the start tap, headless at 1/60 s, microseconds per frame:\n");
    std::printf("  %-44s %9s %8s\n", "run", "median", "vs off");
    std::printf("  %-44s %9.2f %7.2fx\n", "desktop controls and behaviours off (baseline)", bench::Median(offs), 1.0);  // median of the off slices
    auto row = [](const std::string& label, std::pair<double, double> r) {
        std::printf("  %-44s %9.2f %7.2fx\n", label.c_str(), r.first, r.second);
    };
    for (Part& p : parts)
        row(std::string("only ") + p.name + " on (" + std::to_string(p.components.size()) + ")",
            paired([&] { enableOnly(&p, true); }, [] {}));
    row("all on, idle", paired([&] { enable(true); }, [] {}));
    row("all on, W and D held", paired(
                                    [&] {
                                        enable(true);
                                        keys(true);
                                    },
                                    [&] {
                                        keys(false);
                                        world.Tick(kDt);
                                    }));
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    return 0;
}
