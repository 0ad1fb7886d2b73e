/*
 * Drives a level HUD by pressing its buttons and calling UIManager directly, then checks which
 * widgets are active, which analytics events went out and what PlayerPrefs holds. The Hud fixture
 * builds the HUD, hooks counters onto its start and end events and runs one frame before a test
 * body begins. HudInAZone adds a stage sequencer first, because the start tap shows the shared bar
 * only when there are stages. Two parameterised suites cover repeated scene requests and a HUD
 * whose builder is given the name of one child.
 */
#include "engine/core/Time.h"
#include "game/flow/GameManager.h"
#include "game/flow/StageManager.h"
#include "tests/game/ui/HudBuilder.h"

using namespace eng;
using Corvane::Games::Managers::GameManager;
using Corvane::Games::Managers::UIManager;

namespace {

class Hud : public test::GameFixture {
protected:
    // The optional sequencer is created before the HUD, so it is already in the scene when the HUD
    // runs its first frame. The counters are hooked up before that frame as well, so a level event
    // raised during start-up would show in them.
    void SetUp() override {
        GameFixture::SetUp();
        // A level scene's sequencer, with stages but no digger to play them on.
        if (withStages)
            test::DesignerField<std::vector<StageTypes>>(GameObject::Create("StageManager")->AddComponent<StageManager>(),
                                                         "stageTypeses") = {StageTypes::Drill, StageTypes::Scoop};
        ui = test::HudBuilder{}.Build();
        ui->OnLevelStart.Add([this] { ++starts; });
        ui->OnLevelEnd.Add([this] { ++ends; });
        Frames(1);
    }
    // Holds one flag per widget so that a single comparison covers the whole screen, including
    // widgets a test expects to stay hidden.
    struct Visible {
        bool start, prompt, levelCaption, bar, success, fail, tutorial;
        bool operator==(const Visible&) const = default;
    };
    // The values are matched to the fields of Visible by position, and all are bool, so a swapped
    // pair would still compile. Keep both lists in the same order when adding a widget.
    Visible Shown() const {
        return {ui->startButton()->gameObject()->activeSelf(), ui->PrompText()->gameObject()->activeSelf(),
                ui->LevelBar()->gameObject()->activeSelf(),    ui->fillBar->Bg()->gameObject()->activeSelf(),
                ui->successPanel()->activeSelf(),              ui->failurePanel()->activeSelf(),
                ui->TutorialPromp()->gameObject()->activeSelf()};
    }
    UIManager* ui = nullptr;
    int starts = 0, ends = 0;
    bool withStages = false;
};

/// The HUD of a zone, whose stage sequencer feeds the shared bar.
class HudInAZone : public Hud {
protected:
    // The flag must be set before the base SetUp runs, since that is where it is read.
    void SetUp() override {
        withStages = true;
        Hud::SetUp();
    }
};

TEST_F(Hud, FindsEverythingAndShowsOnlyTheStartTap) {
    EXPECT_NE(ui->ConstructionBar(), nullptr);
    ASSERT_NE(ui->Ftue(), nullptr);
    EXPECT_EQ(ui->Ftue()->name(), "FTUE");
    EXPECT_EQ(ui->retryButton()->name(), "Retry");
    EXPECT_EQ(ui->continueButton()->name(), "Continue");
    EXPECT_EQ(Shown(), (Visible{true, true, false, false, false, false, false}));
    EXPECT_EQ(UIManager::Instance(), ui);
}

TEST_F(HudInAZone, StartTapRaisesTheEventAndStartsTheLevel) {
    EXPECT_TRUE(ui->HasStages());
    // Saved after the HUD has run its first frame, so the level 3 expected in the event below must
    // be read at the tap or later.
    PlayerPrefs::SetInt("Level", 3);
    ui->startButton()->Press();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(Shown(), (Visible{false, false, false, true, false, false, false}));
    ASSERT_EQ(analytics.events.size(), 1u);
    EXPECT_EQ(analytics.events[0].event, "level_started");
    EXPECT_EQ(analytics.events[0].level, 3);
}

// Nothing feeds the shared bar without a sequencer (the free-dig yard), and there is no stage to caption.
TEST_F(Hud, WithoutAStageSequencerTheStartTapShowsNoSharedBarAndNoStageCaption) {
    EXPECT_FALSE(ui->HasStages());
    ui->startButton()->Press();
    Frames(30);  // 3 s: past any delayed stage prompt
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(Shown(), (Visible{false, false, false, false, false, false, false}));
    ASSERT_EQ(analytics.events.size(), 1u);
    EXPECT_EQ(analytics.events[0].event, "level_started");
}

// Nothing saves a level beforehand, so play counts as level 1: success reports 1 and stores 2, and
// continue then reports the start of 2. Continue brings up the shared bar here even without a
// sequencer, unlike the start tap.
TEST_F(Hud, SuccessThenContinue) {
    ui->startButton()->Press();
    ui->SuccesGame();
    EXPECT_EQ(Shown(), (Visible{false, false, false, false, true, false, false}));
    // The fallback 0 differs from the expected 2, so this passes only if the key was really
    // written.
    EXPECT_EQ(PlayerPrefs::GetInt("Level", 0), 2);
    ui->continueButton()->Press();
    EXPECT_EQ(Shown(), (Visible{false, false, false, true, false, false, false}));
    ASSERT_EQ(analytics.events.size(), 3u);
    EXPECT_EQ(analytics.events[1].event, "level_completed");
    EXPECT_EQ(analytics.events[1].level, 1);
    EXPECT_EQ(analytics.events[2].event, "level_started");
    EXPECT_EQ(analytics.events[2].level, 2);
}

TEST_F(Hud, FailureIsShownAndReportedOnce) {
    ui->FailGame();
    ui->FailGame();
    EXPECT_TRUE(ui->failurePanel()->activeSelf());
    EXPECT_EQ(ends, 1);
    ASSERT_EQ(analytics.events.size(), 1u);
    EXPECT_EQ(analytics.events[0].event, "level_failed");
}

// The yard carries the same HUD; its taps must not count as levels.
TEST_F(Hud, AHudOutsideTheZonesSendsNoLevelEventsAndKeepsTheLevel) {
    // With the flag off, the panels and the start and end events still work, while analytics and
    // the saved level stay untouched. Level is set to 4 so that a success that counted would show
    // as a change.
    ui->countsAsLevel = false;
    PlayerPrefs::SetInt("Level", 4);
    ui->startButton()->Press();
    ui->SuccesGame();
    EXPECT_TRUE(ui->successPanel()->activeSelf());
    ui->continueButton()->Press();
    ui->FailGame();
    EXPECT_TRUE(ui->failurePanel()->activeSelf());
    // Start and continue were both pressed, yet the count is 1, so continue does not raise
    // OnLevelStart. Likewise, success and failure together raise OnLevelEnd once.
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(analytics.events.empty());
    EXPECT_EQ(PlayerPrefs::GetInt("Level", 0), 4);
}

struct LoadCase {
    const char* name;
    std::vector<const char*> taps;  // "retry" or "next"
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// LoadCase. It makes failure messages show the case name.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class HudLoads : public Hud, public testing::WithParamInterface<LoadCase> {};

// A GameManager must exist for a request to get as far as the counted log line. Whatever the mix
// of taps, the second request must add no further line, so the count stays at 1.
TEST_P(HudLoads, OneSceneRequestPerScene) {
    GameObject::Create("GameManager")->AddComponent<GameManager>();
    ui->FailGame();  // the retry button sits on the fail panel
    for (const char* tap : GetParam().taps) {
        // Converted to std::string because == on two char pointers would compare addresses, not
        // text.
        if (std::string(tap) == "retry")
            ui->retryButton()->Press();
        else
            ui->LoadNextScene();
    }
    EXPECT_EQ(log.Count("CurrentLevelSet  ---->"), 1);
}

// The last argument turns the case name into the test name suffix, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, HudLoads,
                         testing::Values(LoadCase{"RetryTwice", {"retry", "retry"}}, LoadCase{"RetryAfterNext", {"next", "retry"}},
                                         LoadCase{"NextTwice", {"next", "next"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Hud, NextSceneRequestIsLogged) {
    ui->LoadNextScene();
    EXPECT_TRUE(log.Contains("TryLoading"));
    EXPECT_TRUE(log.Contains("No GameManager"));  // a level scene started on its own has no boot managers
}

TEST_F(Hud, PressOnThePromptHidesItAndOnTheFirstStageTheGuideSoonAfter) {
    // Both passes use the same HUD, so the prompt and the guide are switched on again each time.
    // Level 1 runs first, and its guide is already hidden when level 2 begins.
    for (int level : {1, 2}) {
        PlayerPrefs::SetInt("Level", level);
        ui->TutorialPromp()->gameObject()->SetActive(true);
        ui->Ftue()->gameObject()->SetActive(true);
        auto* trigger = ui->TutorialPromp()->GetComponent<EventTrigger>();
        ASSERT_NE(trigger, nullptr);
        trigger->Raise(EventTriggerType::PointerDown, PointerEventData{});
        EXPECT_FALSE(ui->TutorialPromp()->gameObject()->activeSelf());
        // A frame lasts 0.1 s here, so the two checks bracket the delay: the guide is still up at
        // 2.4 s and gone by 2.6 s on level 1, while on level 2 it stays.
        Frames(24);  // 2.4 s
        EXPECT_TRUE(ui->Ftue()->gameObject()->activeSelf());
        Frames(2);
        EXPECT_EQ(ui->Ftue()->gameObject()->activeSelf(), level != 1) << "level " << level;
    }
}

class BrokenHud : public test::GameFixture, public testing::WithParamInterface<const char*> {};

// The parameter is used twice, as the builder's argument and as the text the log must contain, so
// the logged line has to name the child exactly.
TEST_P(BrokenHud, MissingChildStopsTheSetUpWithALine) {
    UIManager* ui = test::HudBuilder{GetParam()}.Build();
    Frames(2);
    EXPECT_TRUE(log.Contains(GetParam())) << GetParam();
    EXPECT_NE(ui, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Children, BrokenHud, testing::Values("FullscreenButton", "FullscreenFail", "FullscreenSuccess", "FTUE", "FillBar", "BackGround", "LevelBar"));

}  // namespace
