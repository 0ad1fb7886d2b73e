// The first level scene as the game loads it, played by input scripts: the
// start tap, a lever drag that switches the tool, joystick drags that lift and
// lower the hand.
#include <gtest/gtest.h>

#include "LevelScene.h"
#include "game/digger/Hand.h"

using namespace eng;

namespace {

constexpr const char* kLeverKnob = "\"CameraRig/Main Camera/Handles/LeverConsole/Lever/LeverPivot/LeverKnob\"";
constexpr const char* kJoyKnob = "\"CameraRig/Main Camera/Handles/JoystickConsole/Joystick/JoyStickPivot/JoyKnob\"";

struct LevelInputScriptTest : test::LevelScene {
    void SetUp() override { Load(); }
};

TEST_F(LevelInputScriptTest, StartTapLeverFlipAndJoystickLift) {
    EXPECT_FALSE(input->IsActive);
    EXPECT_EQ(digger->Hand()->SelectedHand()->name(), "Drill");  // the first stage's tool
    ASSERT_TRUE(Play("wait frames 2\n"
                     "tap HUD/FullscreenButton\n"
                     "wait 2.5\n"));
    EXPECT_TRUE(input->IsActive);  // the start tap switched joystick motion on

    // The lever knob sits near the bottom left of the view: drag it up and let go.
    ASSERT_TRUE(Play(std::string("down ") + kLeverKnob + "\n" +
                     "move 95 200\nmove 95 230\nmove 95 260\n"
                     "up\n"
                     "wait log \"Hand Coroutine Started\" 1\n"
                     "wait log \"Hand Coroutine Complated\" 1\n"));
    EXPECT_LT(IndexOf("Hand Coroutine Started"), IndexOf("Hand Coroutine Complated"));
    EXPECT_TRUE(input->shaftValues.leverState);

    Hand* hand = digger->Hand();
    float before = hand->GetLerpedYValue();
    ASSERT_TRUE(Play(std::string("down ") + kJoyKnob + "\n" + "move 1130 420\nwait 0.3\nup\nwait 1\n"));
    float raised = hand->GetLerpedYValue();
    EXPECT_LT(raised, before - 0.1f);  // forward lifts the hand
    ASSERT_TRUE(Play(std::string("down ") + kJoyKnob + "\n" + "move 1130 20\nwait 4\nup\nwait 1\n"));
    float lowered = hand->GetLerpedYValue();
    // Back lowers it until the drill meets the ground (its probe refuses going
    // further down) or the minimum limit, and never past the limits.
    EXPECT_GT(lowered, raised + 0.1f);
    EXPECT_LE(lowered, 1.0f + 1e-4f);
    float z = hand->transform()->localPosition().z;
    EXPECT_GE(z, hand->minimumLocalYArmTransform->localPosition().z - 1e-4f);
    EXPECT_LE(z, hand->maximumLocalYArmTransform->localPosition().z + 1e-4f);
}

}  // namespace
