/*
 * Checks what lever and joystick do once they are chosen. There is no camera or pointer here: the
 * tests raise HandleSelect themselves and set the poses a drag would have made, then read what the
 * handles report. The lever keeps its value, its pose and the rotation it eases to apart, and
 * several tests make them disagree on purpose. A flip by hand sets the static lever lock, which
 * the handles do not free, so the tests reset it. The last test covers how the consoles move in on
 * narrow screens.
 */
#include <gtest/gtest.h>

#include "engine/core/Mathf.h"
#include "RigFixture.h"

using namespace eng;

namespace {

struct HandlesTest : testing::Test {
    HandlesTest() {
        Log::SetQuiet(true);
        lever->LeverUpdate.Add([this](bool v) { reports.push_back(v); });
        joystick->JoystickUpdate.Add([this](Vector2 v) { tilts.push_back(v); });
        // The lock is static, so an earlier test may have left it set.
        HandleSelector::IsLeverActionInProgress = false;
    }
    Transform* LeverPart() const { return lever->transform()->GetChild(0); }
    RevertTransform* LeverRevert() const { return LeverPart()->gameObject()->GetComponent<RevertTransform>(); }
    // Reads where the lever is heading, not where it stands. Wrapped, the off side is -35 instead
    // of 325.
    float LeverTargetAngle() const { return Mathf::WrapAngle180(LeverRevert()->targetRotation.eulerAngles().x); }
    /// Takes hold of the lever, turns it to `angle` and lets go.
    void TurnLever(float angle) {
        // The pose is set between the two events, as a drag would do it. The release then judges
        // the angle it finds.
        HandleSelector::HandleSelect.Raise(HandleType::Lever);
        LeverPart()->SetLocalEulerAngles({angle, 0, 0});
        HandleSelector::HandleSelect.Raise(HandleType::None);
    }

    // Has to stay above lever and joystick, whose initialisers create objects and need a world by
    // then.
    World world;
    LeverHandle* lever = test::Rig::MakeLever();
    JoystickHandle* joystick = test::Rig::MakeJoystick();
    std::vector<bool> reports;
    std::vector<Vector2> tilts;
};

TEST_F(HandlesTest, SelectionEnablesOnlyTheChosenHandlesDrag) {
    auto* leverDrag = LeverPart()->gameObject()->GetComponent<FingerDrag>();
    auto* stickDrag = joystick->joystickTr->gameObject()->GetComponent<FingerDrag>();
    // Each row gives the choice and whether the lever's and the joystick's drag must be on. The
    // rows build on each other: the joystick row also proves that the lever's drag was switched
    // off again.
    const std::tuple<HandleType, bool, bool> cases[] = {
        {HandleType::Lever, true, false}, {HandleType::Joystick, false, true}, {HandleType::None, false, false}};
    for (auto [type, leverOn, stickOn] : cases) {
        HandleSelector::HandleSelect.Raise(type);
        EXPECT_EQ(leverDrag->enabled(), leverOn) << static_cast<int>(type);
        EXPECT_EQ(stickDrag->enabled(), stickOn) << static_cast<int>(type);
    }
}

struct ReleaseCase {
    const char* name;
    bool startOn;        // rest position and value before the grab
    float turn;          // degrees turned while held
    bool reported;       // a flip reached LeverUpdate
    float target;        // where the lever eases to
};

TEST_F(HandlesTest, ReleaseFlipsAfterTenDegreesAndElseEasesBack) {
    // The limit of ten degrees is inclusive and counts from the rest position: -35 + 9.9 = -25.1
    // falls back to off, -35 + 10 = -25 flips. From the on side, 25.1 falls back and 25 flips.
    const ReleaseCase cases[] = {
        {"off, 9.9 up: back to off", false, 9.9f, false, -35},
        {"off, 10 up: flips on", false, 10.0f, true, 35},
        {"off, all the way", false, 70.0f, true, 35},
        {"on, 9.9 down: back to on", true, -9.9f, false, 35},
        {"on, 10 down: flips off", true, -10.0f, true, -35},
        {"on, through zero", true, -50.0f, true, -35},
    };
    for (const ReleaseCase& c : cases) {
        // Sets the value only; the lever would take several frames to ease over, so the next line
        // puts the pose there at once.
        lever->SetLever(c.startOn);
        LeverPart()->SetLocalEulerAngles({c.startOn ? 35.0f : -35.0f, 0, 0});
        // SetLever has just reported its own change, which must not be counted as the flip.
        reports.clear();
        HandleSelector::IsLeverActionInProgress = false;

        TurnLever((c.startOn ? 35.0f : -35.0f) + c.turn);
        EXPECT_EQ(reports, c.reported ? std::vector<bool>{!c.startOn} : std::vector<bool>{}) << c.name;
        // The lock goes with the report: a lever that falls back must not block the next press.
        EXPECT_EQ(HandleSelector::IsLeverActionInProgress, c.reported) << c.name;
        EXPECT_EQ(lever->CurrentValue(), c.reported ? !c.startOn : c.startOn) << c.name;
        EXPECT_NEAR(LeverTargetAngle(), c.target, 1e-3f) << c.name;
        // Flipped or not, the release starts the ease, as the lever was left between its two ends.
        EXPECT_TRUE(LeverRevert()->reverting()) << c.name;
        EXPECT_FALSE(LeverHandle::IsTapInProgress) << c.name;
    }
}

TEST_F(HandlesTest, ReleasePastTheFlipOnAnAlreadyMatchingValueReportsNothing) {
    // The value already says on (a tap), the lever still stands off: the release turns it without a report.
    lever->SetLever(true);
    LeverPart()->SetLocalEulerAngles({-35, 0, 0});
    reports.clear();
    // From -35 to -20 is 15 degrees, enough to flip. The side it flips to is on, which the value
    // already says, so the lever only turns.
    TurnLever(-20);
    EXPECT_TRUE(reports.empty());
    EXPECT_NEAR(LeverTargetAngle(), 35.0f, 1e-3f);
}

TEST_F(HandlesTest, TapFlipsOnceAndWaitsForTheNextPress) {
    HandleSelector::HandleSelect.Raise(HandleType::Lever);
    // OnTap acts only while this flag is set and uses it up, which is why the second tap below
    // brings no new report.
    LeverHandle::IsTapInProgress = true;  // as the selector arms it on a press
    Finger tap;
    lever->OnTap(tap);
    EXPECT_EQ(reports, (std::vector<bool>{true}));
    EXPECT_TRUE(HandleSelector::IsLeverActionInProgress);
    EXPECT_NEAR(LeverTargetAngle(), 35.0f, 1e-3f);
    EXPECT_FALSE(LeverRevert()->reverting());  // the release that follows starts the ease

    lever->OnTap(tap);  // no press in between
    EXPECT_EQ(reports.size(), 1u);

    // Tapping a lever that rests on while its value is already off does nothing.
    lever->SetLever(false);
    // The tap takes its new side from the pose: from 35 it would go to off. The value is off
    // already, so nothing is reported.
    LeverPart()->SetLocalEulerAngles({35, 0, 0});
    HandleSelector::HandleSelect.Raise(HandleType::Lever);
    LeverHandle::IsTapInProgress = true;
    reports.clear();
    lever->OnTap(tap);
    EXPECT_TRUE(reports.empty());
}

TEST_F(HandlesTest, SetLeverAlwaysReportsAndNeverTouchesTheLock) {
    lever->SetLever(false);
    lever->SetLever(false);
    // The same value twice gives two reports, so listeners must cope with repeats. A drag or tap,
    // in contrast, reports only a change.
    EXPECT_EQ(reports, (std::vector<bool>{false, false}));
    // Setting the value from code does not block the lever, unlike a flip by hand.
    EXPECT_FALSE(HandleSelector::IsLeverActionInProgress);
    EXPECT_TRUE(LeverRevert()->reverting());
    lever->SetLever(true);
    EXPECT_TRUE(lever->CurrentValue());
    EXPECT_NEAR(LeverTargetAngle(), 35.0f, 1e-3f);
}

TEST_F(HandlesTest, LeverCreationResetsTheTapFlagAndStartsOff) {
    LeverHandle::IsTapInProgress = true;
    GameObject* go = GameObject::Create("Lever2");
    go->transform()->SetLocalEulerAngles({35, 0, 0});  // its pose says on
    // Both parts are added before LeverHandle, so they are there when it is created.
    go->AddComponent<RevertTransform>();
    go->AddComponent<FingerDrag>();
    auto* second = go->AddComponent<LeverHandle>();
    EXPECT_FALSE(LeverHandle::IsTapInProgress);
    // A new lever is off whatever its pose; only InitialRot is read from the pose. The two can
    // disagree until the lever is set or used.
    EXPECT_FALSE(second->CurrentValue());
    EXPECT_NEAR(second->InitialRot(), 35.0f, 1e-3f);
}

struct TiltCase {
    Vector3 euler;
    Vector2 value;
};

TEST_F(HandlesTest, JoystickReportsItsTiltEveryFrameWhileHeld) {
    // The tilt is the angle times 0.033: 30 degrees give 0.99 and 10 give 0.33. The turn about z
    // goes to y with its sign reversed, so -20 becomes 0.66.
    const TiltCase cases[] = {
        {{0, 0, 0}, {0, 0}},        {{30, 0, 0}, {0.99f, 0}},  {{-30, 0, 0}, {-0.99f, 0}},
        {{0, 0, 30}, {0, -0.99f}},  {{0, 0, -30}, {0, 0.99f}}, {{10, 0, -20}, {0.33f, 0.66f}},
    };
    // Chosen once and held through all cases, as only a held joystick reports.
    HandleSelector::HandleSelect.Raise(HandleType::Joystick);
    for (const TiltCase& c : cases) {
        joystick->joystickTr->SetLocalEulerAngles(c.euler);
        tilts.clear();
        world.Tick(0.02f);
        // One report for one tick, also for the level pose, whose value is zero.
        ASSERT_EQ(tilts.size(), 1u);
        EXPECT_NEAR(tilts[0].x, c.value.x, 1e-3f) << c.euler.x << " " << c.euler.z;
        EXPECT_NEAR(tilts[0].y, c.value.y, 1e-3f) << c.euler.x << " " << c.euler.z;
    }
}

TEST_F(HandlesTest, JoystickIsSilentWhenLetGoAndSpringsBack) {
    HandleSelector::HandleSelect.Raise(HandleType::Joystick);
    joystick->joystickTr->SetLocalEulerAngles({20, 0, 0});
    HandleSelector::HandleSelect.Raise(HandleType::None);
    // Cleared after the release, so only reports from the following frame count. The stick is
    // still tilted then, and yet silent.
    tilts.clear();
    world.Tick(0.02f);
    EXPECT_TRUE(tilts.empty());
    EXPECT_GT(joystick->TiltValue().x, 0.0f);  // on its way back
    // Another 2 seconds, enough for the spring to bring the stick level.
    for (int i = 0; i < 100; ++i) world.Tick(0.02f);
    EXPECT_NEAR(joystick->TiltValue().x, 0.0f, 1e-3f);
}

}  // namespace

#include "engine/render/Screen.h"
#include "game/digger/HandlesScreenFit.h"

namespace {

TEST(HandlesScreenFit, NarrowScreensDrawTheConsolesInKeepingTheirSides) {
    eng::Log::SetQuiet(true);
    eng::World world;
    auto* layout = eng::GameObject::Create("Handles")->AddComponent<HandlesScreenFit>();
    eng::Transform* lever = test::Rig::Child(layout->transform(), "LeverConsole", {-0.66f, -0.36f, 1});
    eng::Transform* stick = test::Rig::Child(layout->transform(), "JoystickConsole", {0.66f, -0.36f, 1});
    layout->consoles = {lever, stick};
    // A screen size and the distance from the middle at which both consoles must stand.
    struct Case {
        int w, h;
        float x;
    };
    // The distance shrinks with the aspect against 16:9. For 1024x768 that is 1.333 / 1.778 =
    // 0.75, so 0.66 becomes 0.495; for 720x1280 the factor is 0.5625 * 0.5625, about 0.316. The
    // wider 1680x720 keeps 0.66, so consoles are never pushed further out.
    for (Case c : {Case{1280, 720, 0.66f}, Case{1024, 768, 0.495f}, Case{1680, 720, 0.66f}, Case{720, 1280, 0.66f * 0.5625f * 0.5625f}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        eng::Screen::SetSize(c.w, c.h);
        world.Tick(0.02f);
        // The sign comes from the side the console is on, so both move towards the middle and
        // neither crosses it.
        EXPECT_NEAR(lever->localPosition().x, -c.x, 1e-4);
        EXPECT_NEAR(stick->localPosition().x, c.x, 1e-4);
        EXPECT_EQ(lever->localPosition().y, -0.36f);
    }
    // Swapped sides (a left-handed layout) stay swapped.
    lever->SetLocalPosition({0.3f, -0.36f, 1});
    eng::Screen::SetSize(1280, 720);
    world.Tick(0.02f);
    // Starting from 0.3, the lever returns to the full 0.66: only the side is taken from its
    // present place, not the distance, so repeated resizing does not shrink it further.
    EXPECT_NEAR(lever->localPosition().x, 0.66f, 1e-4);
    eng::Screen::SetSize(1280, 720);
}

}  // namespace
