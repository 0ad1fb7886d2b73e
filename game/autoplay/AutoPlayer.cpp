/*
 * Plays the game without a person: it taps the HUD's buttons, lets a plan chosen by stage kind
 * work the rig, and records a row for each attempt at a stage. Control is a chain of sequences:
 * Start launches Play, which waits for a level scene and awaits PlayScene, which in turn awaits
 * Tap or PlayStage. Rows and exit code are kept outside the component, so they can be read without
 * an instance. A stage that overruns its limit goes through GiveUp, which sets the exit code and
 * asks the world to quit.
 */
#include "game/autoplay/AutoPlayer.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/autoplay/BotScene.h"
#include "game/autoplay/StagePlan.h"
#include "game/flow/ProgressKeys.h"
#include "game/flow/StageManager.h"
#include "game/ui/UIManager.h"

using Corvane::Games::Managers::UIManager;

ENG_COMPONENT(AutoPlayer) { field("stageLimitSeconds", &AutoPlayer::stageLimitSeconds); }

namespace {

// Game seconds to wait for the next zone's scene after a zone's last stage.
constexpr float kNoNextSceneSeconds = 15.0f;

struct Results {
    std::vector<AutoPlayer::Row> rows;
    int exitCode = 0;
};

// A function-local static is made on first use and outlives any AutoPlayer, so rows pile up across
// runs in one process until ResetResults.
Results& results() {
    static Results r;
    return r;
}

const char* KindName(StageTypes type) {
    switch (type) {
        case StageTypes::Drill: return "Drill";
        case StageTypes::Scoop: return "Scoop";
        case StageTypes::Magnet: return "Magnet";
        case StageTypes::Hilti: return "Hilti";
        case StageTypes::Scoop2: return "Scoop2";
        case StageTypes::Concrate: return "Concrate";
        case StageTypes::Crane: return "Crane";
        case StageTypes::Magnet2: return "Magnet2";
        case StageTypes::Magnet3: return "Magnet3";
    }
    // Reached only by a value outside the named kinds, so the log and table always have text to
    // print.
    return "?";
}

std::string RowText(const AutoPlayer::Row& r) {
    char line[160];
    // The widths line up with the heading in Table, so change both together. Text beyond the
    // 160-byte buffer is cut off, not overrun.
    std::snprintf(line, sizeof line, "%4d  %-8s %5d  %5d  %-9s %8.1f  %s", r.zone, r.scene.c_str(), r.stage, r.day, KindName(r.kind),
                  r.seconds, r.finished ? "finished" : "NOT FINISHED");
    return line;
}

std::string SceneName() {
    eng::Scene* scene = eng::SceneManager::activeScene();
    return scene ? scene->name() : std::string("?");
}

}  // namespace

AutoPlayer* AutoPlayer::Install(float stageLimitSeconds) {
    eng::GameObject* object = eng::GameObject::Create("AutoPlayer");
    // The bot has to outlive scene changes, because Play carries on from one zone's scene to the
    // next.
    eng::DontDestroyOnLoad(object);
    AutoPlayer* bot = object->AddComponent<AutoPlayer>();
    bot->stageLimitSeconds = stageLimitSeconds;
    eng::Log::Info("Autoplay on: every stage must finish within " + std::to_string(static_cast<int>(stageLimitSeconds)) + " s of game time");
    return bot;
}

int AutoPlayer::ExitCode() { return results().exitCode; }

const std::vector<AutoPlayer::Row>& AutoPlayer::Rows() { return results().rows; }

void AutoPlayer::ResetResults() { results() = {}; }

std::string AutoPlayer::Table() {
    std::string out = "zone  scene    stage    day  kind       seconds  result\n";
    for (const Row& r : results().rows) out += RowText(r) + "\n";
    return out;
}

void AutoPlayer::Start() { StartSequence(Play()); }

void AutoPlayer::Update() {}

// PlayScene returns when the stage manager or HUD is gone, and the wait at the top then holds
// until a new scene has everything needed.
eng::Sequence AutoPlayer::Play() {
    for (;;) {
        // A level scene: its sequencer, its HUD and a rig with handles.
        co_await eng::WaitUntil([this] { return StageManager::Instance() && UIManager::Instance() && rig_.Find(); });
        co_await PlayScene();
        rig_.LetGo();
    }
}

eng::Sequence AutoPlayer::Tap(eng::GameObject* button) {
    // Whatever the rig was holding is let go first. The press and the release then fall in
    // different frames, so the input is seen as down before it is up.
    rig_.LetGo();
    std::string why;
    if (!rig_.pointer().PressOn(button, why)) {
        eng::Log::Warning("Autoplay: cannot tap " + (button ? button->name() : std::string("a missing button")) + ": " + why);
        co_await eng::NextFrame();
        co_return;
    }
    co_await eng::NextFrame();
    rig_.pointer().Release();
    co_await eng::NextFrame();
}

eng::Sequence AutoPlayer::PlayScene() {
    eng::Ref<StageManager> stages = StageManager::Instance();
    hud_ = UIManager::Instance()->gameObject();
    float idle = 0.0f;
    // Both references are tested again on each pass because a scene may unload during any of the
    // waits below. Each pass handles one situation: the start button, then a result panel, then
    // play.
    while (stages && hud_) {
        eng::GameObject* start = BotScene::ChildNamed(hud_.get(), "FullscreenButton");
        eng::GameObject* success = BotScene::ChildNamed(hud_.get(), "FullscreenSuccess");
        eng::GameObject* fail = BotScene::ChildNamed(hud_.get(), "FullscreenFail");
        if (BotScene::Shown(start)) {
            co_await Tap(start);
            co_await eng::WaitSeconds(0.5f);
        } else if (BotScene::Shown(success)) {
            // A moment to look at the panel, as a player would.
            co_await eng::WaitSeconds(0.5f);
            co_await Tap(BotScene::ChildNamed(success, "ContinueButton"));
            co_await eng::WaitSeconds(1.0f);
        } else if (BotScene::Shown(fail)) {
            co_await eng::WaitSeconds(0.5f);
            // A failed stage is tried again and each try adds its own row. Failing does not touch
            // the exit code; only running out of time does.
            co_await Tap(BotScene::ChildNamed(fail, "RetryButton"));
            co_await eng::WaitSeconds(1.0f);
        } else if (rig_.found() && rig_.InputReady() && !stages->pastEnd() && stages->CurrentIndex() >= 0) {
            co_await PlayStage();
            if (results().exitCode != 0) co_return;
        } else {
            // Past the zone's last stage the next zone's scene is due; started
            // without the boot scene (--scene) none ever comes, so end the run.
            idle = stages->pastEnd() ? idle + eng::Time::deltaTime() : 0.0f;
            if (idle > kNoNextSceneSeconds) {
                eng::Log::Info("Autoplay: the zone is over and no next scene loads (no boot scene?); ending the run");
                eng::World::Current().RequestQuit();
                co_return;
            }
            co_await eng::NextFrame();
        }
    }
}

eng::Sequence AutoPlayer::PlayStage() {
    eng::Ref<StageManager> stages = StageManager::Instance();
    Row row;
    row.zone = eng::PlayerPrefs::GetInt(ProgressKeys::SceneIndex, 1);
    row.day = eng::PlayerPrefs::GetInt(ProgressKeys::Level, 1);
    // Stages are numbered from 1 in the report, so index 0 is shown as stage 1. The raw index is
    // used for the lookup below, which relies on PlayScene having ruled out a negative index and
    // the end of the list.
    row.stage = stages->CurrentIndex() + 1;
    row.scene = SceneName();
    row.kind = stages->Stages()[stages->CurrentIndex()];
    plan_ = MakeStagePlan(row.kind);
    // Without a plan the loop below still runs with hands off, so the stage ends through GiveUp
    // unless a panel appears or the scene goes first.
    if (!plan_) eng::Log::Error(std::string("Autoplay: no plan for stage kind ") + KindName(row.kind) + "; it will run out of time");
    eng::Log::Info("Autoplay: zone " + std::to_string(row.zone) + " (" + row.scene + "), stage " + std::to_string(row.stage) + ", " +
                   KindName(row.kind) + ", day " + std::to_string(row.day));
    const float started = eng::Time::time();
    auto panelShown = [this] {
        return BotScene::Shown(BotScene::ChildNamed(hud_.get(), "FullscreenSuccess")) ||
               BotScene::Shown(BotScene::ChildNamed(hud_.get(), "FullscreenFail"));
    };
    // The order of the tests matters: panelShown reads hud_, so hud_ must be checked before it.
    while (stages && hud_ && !panelShown()) {
        row.seconds = eng::Time::time() - started;
        if (row.seconds > stageLimitSeconds) {
            GiveUp(row);
            co_return;
        }
        rig_.Observe();
        // Hands off while the rig parks or mounts: the input driver does not listen then.
        if (plan_ && rig_.InputReady())
            plan_->Step(rig_);
        else
            rig_.LetGo();
        co_await eng::NextFrame();
    }
    rig_.LetGo();
    row.seconds = eng::Time::time() - started;
    // The loop also ends when the scene goes away; hud_ is then empty and the row counts as not
    // finished.
    row.finished = hud_ && BotScene::Shown(BotScene::ChildNamed(hud_.get(), "FullscreenSuccess"));
    Record(row);
}

void AutoPlayer::Record(const Row& row) {
    results().rows.push_back(row);
    eng::Log::Info("Autoplay | " + RowText(row));
}

void AutoPlayer::GiveUp(const Row& row) {
    rig_.LetGo();
    // Recorded before quitting is requested, so the table includes the stage that got stuck.
    Record(row);
    results().exitCode = kExitStageStuck;
    eng::Log::Error("Autoplay: zone " + std::to_string(row.zone) + " (" + row.scene + ") stage " + std::to_string(row.stage) + " (" +
                    KindName(row.kind) + ") did not finish within " + std::to_string(static_cast<int>(stageLimitSeconds)) +
                    " s of game time");
    eng::World::Current().RequestQuit();
}
