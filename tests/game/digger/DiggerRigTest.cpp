/*
 * Checks how the digger finds its joints, how the hand swaps tools, and how hand, arms and shaft
 * move. Most tests run one frame first, in which the hand shows its selected tool and takes its
 * travel directions from the limit transforms, and then call the movement methods directly. The
 * methods that move at a rate scale with the frame time, so a tick has to come before them;
 * placing by value and posing an arm depend on the value alone. The limits are transforms too, and
 * some tests move them to reach the odd cases.
 */
#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "engine/core/Mathf.h"
#include "RigFixture.h"

using namespace eng;

namespace {

using RigTest = test::RigFixture;

TEST_F(RigTest, DiggerFindsItsJointsAndLogsEach) {
    EXPECT_EQ(digger->MainShaft(), shaft);
    EXPECT_EQ(digger->PrimalArm(), primal);
    EXPECT_EQ(digger->SecondaryArm(), secondary);
    EXPECT_EQ(digger->Hand(), hand);
    EXPECT_EQ(digger->IndicatorManager(), indicators);
    EXPECT_EQ(digger->PickUpPoint(), pickUpPoint);
    EXPECT_EQ(hand->Owner(), digger);
    // The whole list is compared, so order counts, and a log line for the indicator manager or the
    // pick-up point would fail the test.
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"mainShaft Is MainShaft", "primalArm Is PrimalArm",
                                                        "secondaryArm Is SecondaryArm", "hand Is Hand"}));
    EXPECT_EQ(log.entries()[3].context, "Hand");
}

TEST(DiggerLookups, MissingPartsStayEmptyAndLogNothing) {
    World world;
    LogCapture log;
    GameObject* root = GameObject::Create("Digger");
    GameObject* shaftGo = GameObject::Create("MainShaft");
    shaftGo->transform()->SetParent(root->transform(), false);
    shaftGo->AddComponent<MainShaft>();
    GameObject* primalGo = GameObject::Create("PrimalArm");
    primalGo->transform()->SetParent(shaftGo->transform(), false);
    primalGo->AddComponent<DiggerArm>();
    // Digger comes last because it looks for its parts while it is being added: this test never
    // ticks, so children attached later would not be found.
    auto* digger = root->AddComponent<Digger>();

    EXPECT_NE(digger->MainShaft(), nullptr);
    EXPECT_NE(digger->PrimalArm(), nullptr);
    EXPECT_EQ(digger->SecondaryArm(), nullptr);  // the primal arm has no child
    EXPECT_EQ(digger->Hand(), nullptr);
    EXPECT_EQ(digger->IndicatorManager(), nullptr);
    EXPECT_EQ(digger->PickUpPoint(), nullptr);  // "PickUpPoint" must sit beside the shaft
    // Only the two parts that exist are logged; a failed lookup leaves a null pointer and no
    // message.
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"mainShaft Is MainShaft", "primalArm Is PrimalArm"}));
}

TEST_F(RigTest, FirstFrameShowsOnlyTheSelectedToolAndTakesTravelDirections) {
    // The index is set before the first frame, which is when the hand reads it to decide which
    // tool to show.
    hand->selectedHandIndex = 2;
    tools[2]->SetIsActive(true);
    Frame();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(tools[i]->gameObject()->activeSelf(), i == 2) << "tool " << i;
    EXPECT_EQ(hand->SelectedHand(), tools[2]);
    EXPECT_TRUE(tools[2]->IsActive());  // the first frame leaves the flag alone
    // The directions are the full way from minimum to maximum and are not normalised: from x -1, z
    // 0 to x 1, z 2 gives (2, 0, 2). A speed value of 1 therefore means the whole range in one
    // second.
    EXPECT_EQ(hand->XZMovementDir(), (Vector3{2, 0, 2}));
    EXPECT_EQ(hand->YMovementDir(), (Vector3{0, 0, 2}));
}

TEST_F(RigTest, SetNewHandSwapsToolsAndClearsTheOldOnesFlag) {
    Frame();
    tools[0]->SetIsActive(true);
    hand->SetNewHand(3);
    EXPECT_FALSE(tools[0]->gameObject()->activeSelf());
    EXPECT_FALSE(tools[0]->IsActive());
    EXPECT_TRUE(tools[3]->gameObject()->activeSelf());
    EXPECT_EQ(hand->SelectedHand(), tools[3]);
    EXPECT_EQ(hand->selectedHandIndex, 3);

    // The same slot again: hidden and shown once more, its flag cleared.
    tools[3]->SetIsActive(true);
    // The chosen tool is also the old one here, so it goes through the same steps: flag cleared
    // and hidden as the old tool, then shown as the new one.
    hand->SetNewHand(3);
    EXPECT_TRUE(tools[3]->gameObject()->activeSelf());
    EXPECT_FALSE(tools[3]->IsActive());
}

TEST_F(RigTest, SetNewHandOutsideTheListChangesNothing) {
    Frame();
    // The nearest indices on either side of the valid range 0 to 5.
    for (int bad : {-1, 6}) {
        EXPECT_THROW(hand->SetNewHand(bad), ArgumentOutOfRangeException) << bad;
        // The index has to be checked before anything is switched, or the throw would leave the
        // old tool hidden and none in its place.
        EXPECT_EQ(hand->SelectedHand(), tools[0]);
        EXPECT_TRUE(tools[0]->gameObject()->activeSelf());
    }
}

// One lift run: the hand starts at startZ, gets the same value for a number of frames and must end
// at expectedZ.
struct LiftCase {
    const char* name;
    float startZ;
    float value;
    int frames;
    float expectedZ;
};

TEST_F(RigTest, LiftMovesAtItsRateAndStopsAtTheLimits) {
    Frame();
    const LiftCase cases[] = {
        {"zero leaves it", 1.0f, 0.0f, 5, 1.0f},
        {"one crosses the range in a second", 0.0f, 1.0f, 25, 1.0f},  // 2 units per second, 0.5 s
        {"large stops at the maximum", 1.0f, 100.0f, 3, 2.0f},
        {"large negative stops at the minimum", 1.0f, -100.0f, 3, 0.0f},
    };
    for (const LiftCase& c : cases) {
        // The odd x and y differ from those of the limits, so a lift that wrote all three
        // coordinates would show.
        hand->transform()->SetLocalPosition({0.3f, 0.1f, c.startZ});
        for (int i = 0; i < c.frames; ++i) {
            // The tick sets the frame time that SetYPosition multiplies by. At 0.02 seconds, a
            // value of 100 over a range of 2 asks for 4 units in one call, so the large cases hit
            // their limit on the first frame.
            world.Tick(kDt);
            hand->SetYPosition(c.value);
        }
        EXPECT_NEAR(HandZ(), c.expectedZ, 1e-4f) << c.name;
        EXPECT_FLOAT_EQ(hand->transform()->localPosition().x, 0.3f) << c.name;  // lift touches z only
        EXPECT_FLOAT_EQ(hand->transform()->localPosition().y, 0.1f) << c.name;
    }
}

TEST_F(RigTest, HorizontalTravelStopsAtTheLimitsAndCrossedLimitsPinToTheMinimum) {
    Frame();
    hand->transform()->SetLocalPosition({0, 0.5f, 1});
    // One tick is enough for the whole test: all later calls use its frame time again.
    world.Tick(kDt);
    hand->SetXZPosition(0);
    EXPECT_EQ(hand->transform()->localPosition(), (Vector3{0, 0.5f, 1}));
    hand->SetXZPosition(1000);
    // x and z each stop at their own limit, while y keeps its 0.5, as this movement leaves the
    // height alone.
    EXPECT_EQ(hand->transform()->localPosition(), (Vector3{1, 0.5f, 2}));
    hand->SetXZPosition(-1000);
    EXPECT_EQ(hand->transform()->localPosition(), (Vector3{-1, 0.5f, 0}));

    // Maximum below minimum on x: the clamp takes the maximum first, then the minimum.
    maxXZ->SetLocalPosition({-2, 0, 2});
    // The limits on x are now -1 and -2. The push to the right is first cut to the maximum, -2,
    // and then raised to the minimum, -1. The other order would end at -2.
    hand->SetXZPosition(1000);
    EXPECT_FLOAT_EQ(hand->transform()->localPosition().x, -1.0f);
    maxY->SetLocalPosition({0, 0, -1});
    // The same on z with a minimum of 0 and a maximum of -1: the far negative value passes the
    // maximum and is then raised to 0.
    hand->SetYPosition(-1000);
    EXPECT_FLOAT_EQ(HandZ(), 0.0f);
}

TEST_F(RigTest, PlacementByValueLerpsAllThreeCoordinatesClamped) {
    Frame();
    hand->SetXZPositionByValue(0.5f);
    // Half way between (-1, 0, 0) and (1, 0, 2). Unlike the travel above, this placement also sets
    // y.
    EXPECT_EQ(hand->transform()->localPosition(), (Vector3{0, 0, 1}));
    hand->SetXZPositionByValue(7);
    EXPECT_EQ(hand->transform()->localPosition(), maxXZ->localPosition());
    hand->SetXZPositionByValue(-7);
    EXPECT_EQ(hand->transform()->localPosition(), minXZ->localPosition());
}

TEST_F(RigTest, LerpedYValueRunsFromMaximumToMinimumAndStaysInRange) {
    // Pairs of z and expected value for limits at z 2 and z 0. For 1.5 the way down from the
    // maximum is 0.5 of 2, so 0.25; 5 and -3 lie outside and are held at 0 and 1.
    const std::pair<float, float> cases[] = {{2.0f, 0.0f}, {0.0f, 1.0f}, {1.5f, 0.25f}, {5.0f, 0.0f}, {-3.0f, 1.0f}};
    for (auto [z, expected] : cases) {
        hand->transform()->SetLocalPosition({0, 0, z});
        EXPECT_FLOAT_EQ(hand->GetLerpedYValue(), expected) << "z " << z;
    }
    // With both limits in one place there is no length to divide by, and the answer is 0 instead
    // of NaN.
    maxY->SetLocalPosition(minY->localPosition());
    EXPECT_EQ(hand->GetLerpedYValue(), 0.0f);
}

TEST(HandInverseLerp, ProjectsUnclampedAndGivesZeroForAPoint) {
    // The point is projected on the line: (1, 5, 0) dot (2, 0, 0) is 2, divided by the squared
    // length 4 gives 0.5. The 5 sideways does not count.
    EXPECT_FLOAT_EQ(Hand::InverseLerp({0, 0, 0}, {2, 0, 0}, {1, 5, 0}), 0.5f);
    EXPECT_FLOAT_EQ(Hand::InverseLerp({0, 0, 0}, {2, 0, 0}, {6, 0, 0}), 3.0f);
    EXPECT_FLOAT_EQ(Hand::InverseLerp({0, 0, 0}, {2, 0, 0}, {-2, 0, 0}), -1.0f);
    EXPECT_EQ(Hand::InverseLerp({1, 1, 1}, {1, 1, 1}, {4, 0, 0}), 0.0f);
}

TEST_F(RigTest, ArmPosesBetweenItsEndRotationsClamped) {
    Transform* mn = Child(root, "ArmMin", {});
    Transform* mx = Child(root, "ArmMax", {});
    mn->SetRotation(Quaternion::Euler(10, 0, 0));
    mx->SetRotation(Quaternion::Euler(50, 0, 0));
    primal->minimumArmTransform = mn;
    primal->maximumArmTransform = mx;
    // A value of 0.5 gives 10 + 0.5 * 40 = 30 degrees; values outside 0 to 1 stay at the nearer
    // end.
    const std::pair<float, float> cases[] = {{0.0f, 10}, {1.0f, 50}, {0.5f, 30}, {3.0f, 50}, {-2.0f, 10}};
    for (auto [value, degrees] : cases) {
        primal->SetRotation(value);
        // The angle between the two rotations is compared, not Euler angles, which can describe
        // one rotation in several ways.
        EXPECT_NEAR(Quaternion::Angle(primal->transform()->rotation(), Quaternion::Euler(degrees, 0, 0)), 0.0f, 0.05f)
            << "value " << value;
    }
}

TEST_F(RigTest, MainShaftSwingsAtDegreesPerSecondWithoutLimit) {
    shaft->transform()->SetLocalEulerAngles({0, 0, 170});
    for (int i = 0; i < 50; ++i) {
        world.Tick(kDt);
        // Each call turns by 20 * 0.02 = 0.4 degrees, and 50 of them make 20: from 170 to 190,
        // which reads as -170.
        shaft->SetRotation(20);  // 20 degrees per second for a second
    }
    EXPECT_NEAR(ShaftZAngle(), -170.0f, 0.01f);  // through 180 without stopping
    EXPECT_NEAR(shaft->transform()->localEulerAngles().x, 0.0f, 1e-3f);
}

}  // namespace
