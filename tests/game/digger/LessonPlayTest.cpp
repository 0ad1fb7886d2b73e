// The first-time lesson in the first zone, played through real input from an
// empty data folder, and the first-time guide that only a first-time player sees.
#include <gtest/gtest.h>

#include <vector>

#include "LevelScene.h"
#include "tests/support/TextFiles.h"
#include "engine/core/GameObject.h"
#include "engine/render/TextMesh.h"
#include "game/ui/TutorialHandler.h"
#include "game/ui/TutorialTrigger.h"
#include "game/ui/UIManager.h"

using namespace eng;
using State = TutorialHandler::State;

namespace {

struct LessonPlayTest : test::LevelScene {
    /// The name of the one hint shown now ("" for none, "several" for more).
    std::string ShownHint() const {
        std::string shown;
        IndicatorManager* hints = digger->IndicatorManager();
        for (GameObject* h : {hints->leverUp.get(), hints->leverDown.get(), hints->joystickUp.get(), hints->joystickDown.get(),
                              hints->joystickLeft.get(), hints->joystickRight.get()})
            if (h && h->activeSelf()) shown = shown.empty() ? h->name() : "several";
        return shown;
    }
    static GameObject* Ftue() { return Corvane::Games::Managers::UIManager::Instance()->Ftue()->gameObject(); }
};

// Each step waits for the tool's switch to finish before the next flip, as the
// lever stays locked until then.
constexpr const char* kLessonByKeys =
    "tap HUD/FullscreenButton\n"
    "wait log \"Tutorial lesson started\" 2\n"
    "wait 0.5\n"
    "key space\n"
    "wait log \"Hand Coroutine Complated\" 3\n"
    // The spinning drill sinks into the ground as it digs, so the first dive takes a while.
    "keydown s\nwait 13\nkeyup s\n"
    "key space\n"
    "wait log \"Hand Coroutine Complated\" 3\n"
    "keydown w\nwait 3\nkeyup w\n"
    "key space\n"
    "wait log \"Hand Coroutine Complated\" 3\n"
    "keydown s\nwait 5\nkeyup s\n"
    "wait 0.2\n";

TEST_F(LessonPlayTest, FirstTimePlayerIsLedThroughEveryStepInOrder) {
    Load();
    auto* tutorial = FindObjectOfType<TutorialHandler>();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_NE(tutorial->transform()->Find("SiteArrow"), nullptr);
    GameObject* arrow = tutorial->transform()->Find("SiteArrow")->gameObject();
    EXPECT_FALSE(arrow->activeSelf());  // lesson props wait for the lesson
    EXPECT_FALSE(Ftue()->activeSelf());  // the guide is not up before the start tap

    Transform* guide = Ftue()->transform();
    GameObject* leverHand = guide->Find("PointingHand")->gameObject();
    GameObject* stickHand = guide->Find("PointingHandStick")->gameObject();
    std::vector<State> states;
    std::vector<std::string> hints, hands;
    bool arrowDuringLesson = false;
    int framesInState = 0;
    ASSERT_TRUE(Play(kLessonByKeys, [&] {
        if (states.empty() || states.back() != tutorial->CurrentState()) {
            states.push_back(tutorial->CurrentState());
            hints.push_back(ShownHint());
            framesInState = 0;
        }
        // A couple of frames into a step, whatever order the components ran in.
        if (++framesInState == 3) hands.push_back(std::string(leverHand->activeSelf() ? "lever" : "") + (stickHand->activeSelf() ? "stick" : ""));
        if (tutorial->CurrentState() == State::JoystickDown) arrowDuringLesson = arrowDuringLesson || arrow->activeSelf();
    }));
    EXPECT_EQ(states, (std::vector<State>{State::None, State::LeverUp, State::JoystickDown, State::LeverDown, State::JoystickUp,
                                          State::LeverUp2, State::JoystickDown2, State::None}));
    EXPECT_EQ(hints, (std::vector<std::string>{"", "LeverUpHint", "JoystickDownHint", "LeverDownHint", "JoystickUpHint",
                                               "LeverUpHint", "JoystickDownHint", ""}));
    // (The start tap begins the lesson before the first check of the state before it.)
    EXPECT_EQ(hands, (std::vector<std::string>{"lever", "stick", "lever", "stick", "lever", "stick", ""}));
    EXPECT_TRUE(arrowDuringLesson);
    EXPECT_FALSE(arrow->activeSelf());  // put away once the lesson is over
    EXPECT_FALSE(Corvane::Games::Managers::UIManager::Instance()->TutorialPromp()->gameObject()->activeSelf());
    ASSERT_TRUE(Play("wait 3\n"));
    EXPECT_FALSE(Ftue()->activeSelf());  // and the guide soon after
    EXPECT_LT(IndexOf("Tutorial lesson started"), IndexOf("Tutorial lesson finished"));
    EXPECT_LT(IndexOf("Tutorial lesson finished"), log.messages().size());
}

TEST_F(LessonPlayTest, ALessonLeftUnfinishedStopsWhenTheStageEnds) {
    Load();
    auto* tutorial = FindObjectOfType<TutorialHandler>();
    ASSERT_NE(tutorial, nullptr);
    GameObject* arrow = tutorial->transform()->Find("SiteArrow")->gameObject();
    // The keys demo drills the patch without minding the lesson's order.
    std::string script = test::ReadFile(std::string(EXCAVATOR_SOURCE_DIR) + "/content/demo/drill_keys.txt");
    script = script.substr(script.find("wait frames"));  // the scene is in already
    ASSERT_TRUE(Play(script));
    EXPECT_TRUE(log.Contains("Tutorial lesson stopped at the end of the stage"));
    EXPECT_FALSE(tutorial->IsActive);  // its rules fire no more
    EXPECT_EQ(ShownHint(), "");
    EXPECT_FALSE(arrow->activeSelf());
}

TEST_F(LessonPlayTest, LeverLabelsNameWhatTheMountedToolDoes) {
    Load();
    world.Tick(kDt);
    Transform* lever = GameObject::Find("CameraRig/Main Camera/Handles/LeverConsole/Lever")->transform();
    EXPECT_EQ(lever->Find("OnText")->GetComponent<TextMesh>()->text, "DRILL");
    EXPECT_EQ(lever->Find("OffText")->GetComponent<TextMesh>()->text, "STOP");
}

struct GuideCase {
    int level;
    bool firstTime;  // guide shown and lesson started
};

struct GuideByLevelTest : LessonPlayTest, testing::WithParamInterface<GuideCase> {};

TEST_P(GuideByLevelTest, GuideAndLessonOnlyWhileLevelIsOne) {
    Load(1, [] { PlayerPrefs::SetInt("Level", GetParam().level); });
    auto* tutorial = FindObjectOfType<TutorialHandler>();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_TRUE(Play("wait frames 2\ntap HUD/FullscreenButton\nwait 3\n"));
    EXPECT_EQ(Ftue()->activeSelf(), GetParam().firstTime);
    EXPECT_EQ(tutorial->IsActive, GetParam().firstTime);
    EXPECT_EQ(ShownHint(), GetParam().firstTime ? "LeverUpHint" : "");
}

INSTANTIATE_TEST_SUITE_P(Levels, GuideByLevelTest, testing::Values(GuideCase{1, true}, GuideCase{2, false}, GuideCase{7, false}));

}  // namespace
