// The jackhammer stage played through real input: the third zone's scene,
// the committed demo script (lever on, each rock hammered until it breaks),
// until the bar completes and the stage closes; the first zone from a fresh
// start through its earlier days into the jackhammer's. And the first zone's
// rock field, resumed at its jackhammer stage, wired and within the arm's reach.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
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
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Storage.h"
#include "game/digger/Digger.h"
#include "game/digger/Hand.h"
#include "game/flow/ProgressKeys.h"
#include "game/flow/StageManager.h"
#include "game/tools/Hilti.h"
#include "game/tools/ShaaterToolManager.h"
#include "game/tools/ShatterToolHandler.h"
#include "game/ui/FillBar.h"
#include "game/ui/UIManager.h"
#include "tests/engine/services/TempFolder.h"
#include "tests/support/SceneStages.h"
#include "tests/support/TextFiles.h"

using namespace eng;

namespace {

/// The jackhammer showcase: one rock field, laid out as hilti_stage.txt expects.
constexpr int kHiltiShowcase = -1;

/// A fresh data folder and the game's content, with the level scene `index` (or the showcase) loaded.
struct LevelRun {
    test::TempFolder data;
    World world;
    LogCapture log;

    explicit LevelRun(int index, int resumeAt = 0) {
        Log::SetQuiet(true);
        Storage::SetDataDir(data.path());
        Content::SetRoot(std::string(EXCAVATOR_SOURCE_DIR) + "/content");
        Services::Configure({data.path(), ""});
        if (resumeAt) PlayerPrefs::SetInt(ProgressKeys::LoadedState, resumeAt);
        DataProblems problems;
        EXPECT_TRUE(ProjectSettings::Load(problems));
        EXPECT_TRUE(SceneManager::LoadBuildSettings(problems));
        SceneManager::LoadScene(index == kHiltiShowcase ? test::AddStageScene("demo/stages/hilti_stage.json") : index);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(1.0f / 60.0f);
    }
    /// Plays an input script to its end (at most `seconds` of game time); empty when it ran through, else why not.
    std::string Play(const std::string& text, const char* name, int seconds) {
        InputScript script;
        std::vector<std::string> errors;
        if (!InputScript::Parse(text, name, script, errors)) return errors.front();
        auto& player = world.GetSystem<InputScriptPlayer>();
        player.Play(std::move(script));
        for (int i = 0; i < 60 * seconds && !player.finished(); ++i) Frames(1);
        if (!player.finished()) return "the script did not finish";
        return player.failed() ? player.failure() : "";
    }
};

int Pieces() {
    int n = 0;
    for (auto* s : FindObjectsOfType<ShatterComponent>())
        if (s->generation > 1) ++n;
    return n;
}

TEST(HiltiStage, DemoScriptBreaksEveryRockFillsTheBarAndClosesTheStage) {
    LevelRun run(kHiltiShowcase);
    const std::string text = test::ReadFile(std::string(EXCAVATOR_SOURCE_DIR) + "/content/demo/hilti_stage.txt");
    const int cracks = Audio::mixer().startedCount("audio/rock_crack.wav");
    ASSERT_EQ(run.Play(text, "hilti_stage.txt", 90), "");
    EXPECT_EQ(Audio::mixer().startedCount("audio/rock_crack.wav") - cracks, run.log.Count("Shattered ")) << "a crack for every break";

    for (const char* rock : {"RockField/Rock1", "RockField/Rock2", "RockField/Rock3", "RockField/Rock4"})
        EXPECT_EQ(GameObject::Find(rock), nullptr) << rock << " is still whole";
    EXPECT_GE(Pieces(), 16);
    auto* ui = Corvane::Games::Managers::UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->fillBar->filled());
    auto* stages = StageManager::Instance();
    ASSERT_NE(stages, nullptr);
    EXPECT_TRUE(stages->pastEnd());
    EXPECT_TRUE(run.log.Contains("Hilti False"));
    // The pieces lie on the ground of the site, none fell through it.
    for (auto* s : FindObjectsOfType<ShatterComponent>()) {
        float y = s->transform()->position().y;
        EXPECT_GT(y, -0.3f) << s->gameObject()->name();
        EXPECT_LT(y, 1.5f) << s->gameObject()->name();
    }
}

TEST(HiltiStage, FirstZonePlaysItsEarlierDaysThenBreaksTheRocks) {
    // The zone's demo for the days before the jackhammer, to the continue tap
    // that mounts it, then the jackhammer demo from its lever: the mount
    // sequence turns the shaft to the middle of the rock field as the third
    // zone's scene starts there.
    const std::string dir = std::string(EXCAVATOR_SOURCE_DIR) + "/content/demo/";
    std::string before = test::ReadFile(dir + "zone1.txt");
    std::string hilti = test::ReadFile(dir + "hilti_stage.txt");
    before = before.substr(0, before.rfind("quit"));
    hilti = hilti.substr(hilti.find("# Lever on"));
    const std::string text = before + "wait log \"Hilti False\" 20\nwait 4\n" + hilti;
    int continues = 0;
    for (size_t at = before.find("tap HUD/FullscreenSuccess/ContinueButton"); at != std::string::npos;
         at = before.find("tap HUD/FullscreenSuccess/ContinueButton", at + 1))
        ++continues;
    const int day = test::StageIndexIn("scenes/Level1.json", "Hilti");
    ASSERT_GE(day, 1);
    if (continues != day) GTEST_SKIP() << "the zone's demo plays " << continues << " days, the jackhammer is day " << day + 1;

    LevelRun run(1);
    ASSERT_EQ(run.Play(text, "zone1_then_hilti.txt", 300), "");
    EXPECT_EQ(run.log.Count("Shattered Rock"), 4);
    EXPECT_EQ(StageManager::Instance()->CurrentIndex(), day + 1);
    EXPECT_TRUE(Corvane::Games::Managers::UIManager::Instance()->fillBar->filled());
}

TEST(HiltiStage, FirstZoneResumedAtTheJackhammerArmsItsRockField) {
    const int hilti = test::StageIndexIn("scenes/Level1.json", "Hilti");
    ASSERT_GE(hilti, 1);
    LevelRun run(1, hilti);
    run.Frames(5);
    auto* stages = StageManager::Instance();
    ASSERT_NE(stages, nullptr);
    ASSERT_EQ(stages->Stages().at(stages->CurrentIndex()), StageTypes::Hilti);
    auto* digger = FindObjectOfType<Digger>();
    ASSERT_NE(digger, nullptr);
    ASSERT_NE(dynamic_cast<Hilti*>(digger->Hand()->SelectedHand()), nullptr);

    auto* manager = FindObjectOfType<ShaaterToolManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->isSetupValue());
    EXPECT_GE(manager->Handlers().size(), 3u);
    EXPECT_LE(manager->Handlers().size(), 5u);
    EXPECT_FLOAT_EQ(manager->TotalCount(), 4.0f * static_cast<float>(manager->Handlers().size()));
    // Every rock lies on the circle the hand sweeps around the main shaft.
    Vector3 shaft = GameObject::Find("Digger/ShaftPivot/MainShaft")->transform()->position();
    Vector3 hand = digger->Hand()->transform()->position();
    const float reach = std::hypot(hand.x - shaft.x, hand.z - shaft.z);
    for (const auto& h : manager->Handlers()) {
        Vector3 p = h->transform()->position();
        EXPECT_NEAR(std::hypot(p.x - shaft.x, p.z - shaft.z), reach, 0.15f) << h->gameObject()->name();
        EXPECT_TRUE(h->GetComponent<Rigidbody>()->isKinematic);
    }
}

}  // namespace
