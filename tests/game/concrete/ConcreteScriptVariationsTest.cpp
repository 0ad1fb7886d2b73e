// The concrete stage played by hand in different ways, each through real input
// (an input script): however the player pours over the form, the stage ends
// with concrete on the form's floor; pouring beside the form fills nothing.
#include "ConcreteFixture.h"
#include "game/sites/ConcrateAreaManager.h"
#include "game/ui/FillBar.h"
#include "game/ui/UIManager.h"

using namespace eng;

namespace {

const std::string kStart =
    "wait log \"Scene 'ConcreteStage'\" 60\n"
    "wait frames 2\n"
    "tap HUD/FullscreenButton\n"
    "wait 2.5\n";
const std::string kKnob = "\"CameraRig/Main Camera/Handles/JoystickConsole/Joystick/JoyStickPivot/JoyKnob\"";
const std::string kLever = "\"CameraRig/Main Camera/Handles/LeverConsole/Lever/LeverPivot/LeverKnob\"";
const std::string kLeverOn = "down " + kLever + "\nmove 95 200\nmove 95 230\nmove 95 260\nup\nwait log \"Hand Coroutine Complated\" 3\n";
/// Holds the stick pushed to a pixel (the knob rests near 1128 230 at 1280x720) for some seconds.
std::string Stick(int x, int y, float seconds) {
    return "down " + kKnob + "\nmove " + std::to_string(x) + " " + std::to_string(y) + "\nwait " + std::to_string(seconds) + "\nup\n";
}
/// From where the rig starts round to the form, at the stage's main-shaft angle.
const std::string kSwingToForm = Stick(1013, 230, 3.5f);
const std::string kUntilDone = "wait log \"Analytics: level_completed\" 60\nquit\n";

struct Variation {
    const char* name;
    std::string script;
    bool fills;
};

TEST(ConcreteByHand, EveryWayOfPouringOverTheFormFillsItAndPouringBesideItDoesNot) {
    const Variation variations[] = {
        {"from the mounted height", kStart + kSwingToForm + kLeverOn + kUntilDone, true},
        {"from high up", kStart + kSwingToForm + Stick(1128, 345, 0.8f) + kLeverOn + kUntilDone, true},
        {"with the chute down on the floor", kStart + kSwingToForm + kLeverOn + Stick(1128, 115, 1.0f) + kUntilDone, true},
        {"stopped and restarted",
         kStart + kSwingToForm + kLeverOn + "wait 4\ntap " + kLever + "\nwait 3\ntap " + kLever + "\n" + kUntilDone, true},
        {"swinging a little while pouring",
         kStart + kSwingToForm + kLeverOn + Stick(1150, 230, 0.4f) + Stick(1106, 230, 0.8f) + Stick(1150, 230, 0.4f) + kUntilDone, true},
        {"switched on while still swinging over", kStart + Stick(1013, 230, 1.5f) + kLeverOn + Stick(1013, 230, 2.0f) + kUntilDone, true},
        {"beside the form (not swung round)", kStart + kLeverOn + "wait 40\nquit\n", false},
    };
    for (const Variation& v : variations) {
        SCOPED_TRACE(v.name);
        concrete_test::ScriptRun run;
        ASSERT_TRUE(run.Play(v.script, v.name, concrete_test::kShowcase)) << run.problem;
        ASSERT_TRUE(run.player->finished());
        EXPECT_FALSE(run.player->failed()) << run.player->failure();
        EXPECT_GT(run.mostParticles, 100) << "concrete was poured";
        auto* ui = Corvane::Games::Managers::UIManager::Instance();
        ASSERT_NE(ui, nullptr);
        auto* area = FindObjectOfType<ConcrateAreaManager>(true);
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(ui->fillBar->filled(), v.fills);
        EXPECT_EQ(run.log.Contains("Analytics: level_completed, level 1"), v.fills);
        if (v.fills) {
            EXPECT_TRUE(area->running()) << "the bar filled without concrete on the form's floor";
        }
    }
}

}  // namespace
