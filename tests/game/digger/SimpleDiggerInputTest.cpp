#include <gtest/gtest.h>

#include "engine/core/Mathf.h"
#include "engine/tween/Tween.h"
#include "RigFixture.h"
#include "game/ui/UIManager.h"

using namespace eng;

namespace {

class InputDriverTest : public test::RigFixture {
protected:
    InputDriverTest() {
        Frame();  // first frame: rig placed, joystick motion off
        input->SetActive(true);
    }
    /// A tool that records the lever reports it is switched with.
    std::vector<bool>& Switches() { return ActiveTool()->switches; }
};

TEST_F(InputDriverTest, FirstFramePlacesTheHandAndSwitchesJoystickMotionOff) {
    test::Rig fresh;  // a second rig, checked on its own first frame
    fresh.input->IsActive = true;
    fresh.Frame();
    EXPECT_FALSE(fresh.input->IsActive);
    EXPECT_NEAR(fresh.hand->transform()->localPosition().x, 0.0f, 1e-5f);  // midpoint of the XZ limits
    EXPECT_NEAR(fresh.HandZ(), 1.0f, 1e-5f);
}

struct StickCase {
    const char* name;
    Vector2 value;
    float liftDelta;   // change of the hand's z over one frame
    float swingDelta;  // change of the shaft's z angle over one frame
};

TEST_F(InputDriverTest, JoystickDeadZoneAndRates) {
    // One 0.02 s frame: lift 2 units/s times the value, swing 15 degrees/s times the value.
    const StickCase cases[] = {
        {"at the dead zone", {0.15f, -0.15f}, 0, 0},
        {"just past it lifts", {0.16f, 0}, 0.16f * 2 * kDt, 0},
        {"lowers", {-0.5f, 0}, -0.5f * 2 * kDt, 0},
        {"swings right", {0, 1}, 0, 15 * kDt},
        {"swings left past the dead zone", {0, -0.16f}, 0, -0.16f * 15 * kDt},
        {"both axes in one call", {0.5f, 0.5f}, 0.5f * 2 * kDt, 0.5f * 15 * kDt},
        {"unclamped values", {0, 4}, 0, 60 * kDt},
    };
    for (const StickCase& c : cases) {
        float z = HandZ(), angle = ShaftZAngle();
        world.Tick(kDt);
        input->OnCircleJoystickMove(c.value);
        EXPECT_NEAR(HandZ() - z, c.liftDelta, 1e-4f) << c.name;
        EXPECT_NEAR(ShaftZAngle() - angle, c.swingDelta, 1e-3f) << c.name;
    }
    EXPECT_FLOAT_EQ(input->shaftValues.liftValue, 0.5f);   // from the both-axes case
    EXPECT_FLOAT_EQ(input->shaftValues.swingValue, 4.0f);  // the last value that swung
}

TEST_F(InputDriverTest, ToolPermissionsGateEachDirection) {
    struct Case {
        const char* name;
        bool up, down, right, left;
        Vector2 value;
        bool lifts, swings;
    } cases[] = {
        {"refused up", false, true, true, true, {1, 0}, false, false},
        {"refused down only", true, false, true, true, {1, 0}, true, false},
        {"refused down", true, false, true, true, {-1, 0}, false, false},
        {"refused left, right allowed", true, true, true, false, {0, 1}, false, true},
        {"refused left", true, true, true, false, {0, -1}, false, false},
        {"refused right", true, true, false, true, {0, 1}, false, false},
        {"one axis refused, the other moves", false, true, true, true, {1, 1}, false, true},
    };
    for (const Case& c : cases) {
        ActiveTool()->up = c.up, ActiveTool()->down = c.down, ActiveTool()->right = c.right, ActiveTool()->left = c.left;
        float z = HandZ(), angle = ShaftZAngle();
        world.Tick(kDt);
        input->OnCircleJoystickMove(c.value);
        EXPECT_EQ(HandZ() != z, c.lifts) << c.name;
        EXPECT_EQ(ShaftZAngle() != angle, c.swings) << c.name;
    }
}

TEST_F(InputDriverTest, JoystickMotionOffStillLetsTheLeverSwitchTheTool) {
    input->SetActive(false);
    float z = HandZ(), angle = ShaftZAngle();
    input->OnCircleJoystickMove({1, 1});
    EXPECT_EQ(HandZ(), z);
    EXPECT_EQ(ShaftZAngle(), angle);
    lever->SetLever(true);
    EXPECT_EQ(Switches(), (std::vector<bool>{true}));
    EXPECT_TRUE(input->shaftValues.leverState);
}

TEST_F(InputDriverTest, LeverMoveRunsTheToolSwitchAndUnlocksTheLeverWhenItEnds) {
    HandleSelector::IsLeverActionInProgress = true;
    input->OnLeverMove(true);
    EXPECT_EQ(log.Count("Hand Coroutine Started"), 1);
    EXPECT_EQ(Switches(), (std::vector<bool>{true}));
    EXPECT_TRUE(HandleSelector::IsLeverActionInProgress);  // the switch takes at least a frame
    EXPECT_EQ(log.Count("Hand Coroutine Complated"), 0);
    Frame();
    EXPECT_FALSE(HandleSelector::IsLeverActionInProgress);
    EXPECT_EQ(log.Count("Hand Coroutine Complated"), 1);

    // Nothing serialises two switches: both run and both complete.
    input->OnLeverMove(false);
    input->OnLeverMove(true);
    Frame();
    EXPECT_EQ(log.Count("Hand Coroutine Complated"), 3);
}

TEST_F(InputDriverTest, LevelStartSwitchesJoystickMotionOn) {
    using Corvane::Games::Managers::UIManager;
    test::Rig fresh;
    auto* ui = GameObject::Create("UI")->AddComponent<UIManager>();
    fresh.Frame();
    EXPECT_FALSE(fresh.input->IsActive);
    ui->OnLevelStart.Raise();
    EXPECT_TRUE(fresh.input->IsActive);
}

TEST_F(InputDriverTest, ParkSequenceLiftsSwingsAndTravelsToThePickUpPoint) {
    hand->transform()->SetLocalPosition({0, 0, 0.2f});
    bool parked = false;
    input->StartNewHandSequence(StageTypes::Hilti, [&] { parked = true; });
    EXPECT_FALSE(input->IsActive);
    EXPECT_EQ(input->NextType(), StageTypes::Hilti);
    EXPECT_EQ(Switches(), (std::vector<bool>{false}));  // the first lever report, inside the call
    EXPECT_FLOAT_EQ(input->shaftValues.liftValue, 1.0f);

    Seconds(1.0f);
    EXPECT_NEAR(HandZ(), 2.0f, 1e-4f);  // 1.3 units/s for a second, held at the maximum
    Seconds(2.1f);
    EXPECT_NEAR(ShaftZAngle(), 30.0f, 0.01f);
    Vector3 leftFrom = input->TempPos();
    EXPECT_FALSE(parked);
    Seconds(1.1f);
    EXPECT_TRUE(parked);
    EXPECT_LT(Vector3::Distance(hand->transform()->position(), pickUpPoint->position()), 1e-4f);
    EXPECT_EQ(Switches(), (std::vector<bool>(4, false)));  // four reports of off during one park
    EXPECT_NE(leftFrom, Vector3::zero());
}

TEST_F(InputDriverTest, ParkLiftRunsAtLeastOneFrameEvenWhenTheFrameIsLong) {
    hand->transform()->SetLocalPosition({0, 0, 0});
    // Frames are capped at a third of a second; time scale makes a 1.5 s one.
    Time::SetTimeScale(5.0f);
    world.Tick(0.3f);
    ASSERT_FLOAT_EQ(Time::deltaTime(), 1.5f);
    input->StartNewHandSequence(StageTypes::Drill, {});
    EXPECT_NEAR(HandZ(), 2.0f, 1e-4f);  // 1.3 x 2 units x 1.5 s, held at the maximum
    EXPECT_EQ(Switches().size(), 1u);
    world.Tick(0.3f);  // a second has accumulated: on to the second report and the swing
    EXPECT_EQ(Switches().size(), 2u);
    Time::SetTimeScale(1.0f);
}

TEST_F(InputDriverTest, MountSequenceSwapsTheToolReturnsAndHonoursALateTargetAngle) {
    input->StartNewHandSequence(StageTypes::Hilti, {});
    Seconds(4.2f);
    Vector3 tempPos = input->TempPos();

    input->ComplateNewHandSequence();
    EXPECT_EQ(hand->SelectedHand(), tools[3]);  // Hilti's slot, swapped at once
    EXPECT_FALSE(tools[0]->gameObject()->activeSelf());
    input->targetAngle = -50.0f;  // written by the sequencer right after the call
    Seconds(0.5f);
    input->targetAngle = -20.0f;  // changed again while travelling back
    Seconds(0.6f);
    EXPECT_LT(Vector3::Distance(hand->transform()->position(), tempPos), 1e-4f);
    EXPECT_FALSE(input->IsActive);
    Seconds(2.1f);
    EXPECT_NEAR(ShaftZAngle(), -20.0f, 0.01f);
    EXPECT_TRUE(input->IsActive);
}

TEST_F(InputDriverTest, AToolChangeWithoutItsPartsReportsAndStillCompletes) {
    Destroy(pickUpPoint->gameObject());
    Frame();
    bool parked = false;
    input->StartNewHandSequence(StageTypes::Scoop, [&] { parked = true; });
    EXPECT_TRUE(parked);  // the stage flow goes on
    EXPECT_TRUE(log.Contains("the tool change needs the rig's hand, main shaft and PickUpPoint"));
}

TEST_F(InputDriverTest, MountWithoutAParkGoesToTheWorldOrigin) {
    input->targetAngle = ShaftZAngle();  // so that the swing after the return moves nothing
    input->ComplateNewHandSequence();
    Seconds(3.5f);
    EXPECT_LT(hand->transform()->position().magnitude(), 1e-4f);
    EXPECT_TRUE(input->IsActive);
}

}  // namespace
