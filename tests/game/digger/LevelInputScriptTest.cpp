// The first level scene as the game loads it, played by input scripts: the
// start tap, a lever drag that switches the tool, joystick drags that lift and
// lower the hand.
#include <gtest/gtest.h>

#include "LevelScene.h"
#include "game/digger/Hand.h"
#include "engine/core/Layers.h"
#include "engine/input/InputSystem.h"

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

namespace {

TEST_F(LevelInputScriptTest, PressingOnTheBoomAndDraggingLeftRaisesIt) {
    DiggerArm* boom = digger->PrimalArm();
    ASSERT_NE(boom, nullptr);
    auto raised = [&] { return Quaternion::Angle(boom->transform()->rotation(), boom->minimumArmTransform->rotation()); };
    ASSERT_TRUE(Play("wait frames 2\ntap HUD/FullscreenButton\nwait 2.5\n"));
    EXPECT_LT(raised(), 0.05f);  // posed at 0 on the first frame
    // The targets take presses but nothing bumps into them: lumps and debris pass through.
    int targets = Layers::NameToLayer("ArmTarget");
    for (const char* other : {"Default", "Rock", "Lump", "Vehicle", "Terrain"}) EXPECT_FALSE(Layers::Collides(targets, Layers::NameToLayer(other))) << other;

    // The press lands on the boom's target; the first step (measured from the
    // screen's corner) is dropped, the next nine of 10 pixels each turn it
    // 2.5 degrees: 22.5 of its 50, so the boom is 45% of the way up.
    std::string script = "down Digger/ShaftPivot/MainShaft/PrimalArm/BoomGrip/BoomTarget\n";
    ASSERT_TRUE(Play(script + "wait frames 1\n"));
    Vector2 at = world.GetSystem<InputSystem>().mousePosition();
    std::string moves;
    for (int i = 1; i <= 9; ++i)
        moves += "move " + InputScript::FormatNumber(at.x - 10 * i) + " " + InputScript::FormatNumber(at.y) + "\n";
    ASSERT_TRUE(Play(moves + "up\n"));
    EXPECT_NEAR(raised(), 0.45f * 20.0f, 0.2f);
    float held = raised();
    ASSERT_TRUE(Play("move 100 100\nwait 0.2\n"));  // released: the pointer no longer drags it
    EXPECT_EQ(raised(), held);
}

}  // namespace
