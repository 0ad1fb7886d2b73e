/*
 * Checks the tutorial lesson together with the hints it shows, then two small guidance components,
 * an arrow that turns towards a goal and a sliding hand hint. The lesson tests write the lever
 * state and the hand height straight into the rig, run a frame, and read back the handler's state
 * and which hint objects are active. The handler judges its steps during the frame, so inputs have
 * to be set before the frame that should react to them. The arrow and hand tests need no rig and
 * run in a bare world of their own.
 */
#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "game/ui/DirectionArrow.h"
#include "game/ui/LeverHandAnimation.h"
#include "game/ui/TutorialHandler.h"
#include "RigFixture.h"

using namespace eng;

namespace {

using State = TutorialHandler::State;
using Indicator = IndicatorManager::SelectedIndicator;

class TutorialTest : public test::RigFixture {
protected:
    // The extra frame lets the new handler and the rig finish their start-up, so each test body
    // begins with the hints already hidden.
    TutorialTest() {
        tutorial = GameObject::Create("Tutorial")->AddComponent<TutorialHandler>();
        Frame();
    }
    // Writes the reported state directly instead of moving the lever, so only the value the
    // handler reads changes.
    void Lever(bool on) { input->shaftValues.leverState = on; }
    /// Puts the hand at a lift fraction (0 at the maximum limit, 1 at the minimum).
    void Lift(float fraction) { hand->transform()->SetLocalPosition({0, 0, 2.0f - 2.0f * fraction}); }
    // One flag for each hint object, in the order of hints. Going by the state table below, the
    // first five are lever up, lever down, joystick up, joystick down and joystick left.
    std::vector<bool> Shown() const {
        std::vector<bool> out;
        for (GameObject* h : hints) out.push_back(h->activeSelf());
        return out;
    }
    TutorialHandler* tutorial = nullptr;
};

TEST_F(TutorialTest, IndicatorSetShowsOneAllOrNone) {
    EXPECT_EQ(Shown(), std::vector<bool>(6, false));  // hidden on the first frame
    indicators->SetActiveIndicator(Indicator::All);
    EXPECT_EQ(Shown(), std::vector<bool>(6, true));
    indicators->SetActiveIndicator(Indicator::JoystickLeft);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false, true, false}));
    indicators->SetActiveIndicator(Indicator::None);
    EXPECT_EQ(Shown(), std::vector<bool>(6, false));
    try {
        // The cast makes a value that is no enumerator. It must be refused with an exception
        // naming the parameter, not treated as None.
        indicators->SetActiveIndicator(static_cast<Indicator>(8));
        FAIL() << "no error";
    } catch (const ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.paramName, "selectedIndicator");
    }
}

TEST_F(TutorialTest, StatesShowTheirHints) {
    // LeverUp and LeverUp2 share a hint, and so do JoystickDown and JoystickDown2. The hints alone
    // therefore cannot tell the first round of the lesson from the second, which is why the lesson
    // tests compare states.
    const std::pair<State, std::vector<bool>> cases[] = {
        {State::None, {false, false, false, false, false, false}},
        {State::LeverUp, {true, false, false, false, false, false}},
        {State::LeverUp2, {true, false, false, false, false, false}},
        {State::LeverDown, {false, true, false, false, false, false}},
        {State::JoystickDown, {false, false, false, true, false, false}},
        {State::JoystickDown2, {false, false, false, true, false, false}},
        {State::JoystickLeft, {false, false, false, false, true, false}},
        {State::JoystickUp, {false, false, true, false, false, false}},
    };
    for (const auto& [state, shown] : cases) {
        tutorial->SwitchState(state);
        EXPECT_EQ(Shown(), shown) << static_cast<int>(state);
    }
    EXPECT_THROW(tutorial->SwitchState(static_cast<State>(9)), ArgumentOutOfRangeException);
}

TEST_F(TutorialTest, LessonFollowsTheLeverAndTheLiftToTheEnd) {
    Lift(0.0f);
    Frame();
    EXPECT_EQ(tutorial->CurrentState(), State::None);  // nothing before SetActive
    tutorial->SetActive();
    EXPECT_EQ(tutorial->CurrentState(), State::LeverUp);

    // Each row is applied for one frame on top of the state the previous row left, so the order of
    // rows matters. The pairs 0.98 and 0.99, and 0.3 and 0.29, pin the two lift limits: lowering
    // counts from 0.99 (z = 2 - 1.98 = 0.02) and raising counts only below 0.3 (0.29 gives z =
    // 1.42). The last row shows that a finished lesson stays at None when the inputs change again.
    struct Step {
        bool lever;
        float lift;
        State expected;
    } steps[] = {
        {false, 0.0f, State::LeverUp},       {true, 0.0f, State::JoystickDown},  {true, 0.98f, State::JoystickDown},
        {true, 0.99f, State::LeverDown},     {false, 0.99f, State::JoystickUp},  {false, 0.3f, State::JoystickUp},
        {false, 0.29f, State::LeverUp2},     {true, 0.29f, State::JoystickDown2}, {true, 1.0f, State::None},
        {false, 0.0f, State::None},
    };
    for (const Step& s : steps) {
        Lever(s.lever);
        Lift(s.lift);
        Frame();
        EXPECT_EQ(tutorial->CurrentState(), s.expected) << "lever " << s.lever << " lift " << s.lift;
    }
    EXPECT_EQ(Shown(), std::vector<bool>(6, false));
    // The flag stays set after the last step, so the end of the lesson shows in the None state and
    // not in IsActive.
    EXPECT_TRUE(tutorial->IsActive);
    // A further frame has run since the lesson ended, so a count of one also shows that the
    // message is not repeated on each frame at None.
    EXPECT_EQ(log.Count("ss"), 1);
}

TEST_F(TutorialTest, OneFrameCanPassSeveralSteps) {
    // Lever already on and the hand at its lowest: LeverUp -> JoystickDown -> LeverDown in one frame.
    Lever(true);
    // A fraction of 1 puts the hand at z = 0, past the 0.99 limit, so the JoystickDown step is
    // already met when it is entered.
    Lift(1.0f);
    tutorial->SetActive();
    EXPECT_EQ(tutorial->CurrentState(), State::LeverUp);  // checks run on the frame, not in SetActive
    Frame();
    // The chain stops here because LeverDown waits for the lever to go off, and it is still on.
    EXPECT_EQ(tutorial->CurrentState(), State::LeverDown);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false, false, false, false}));

    // Lever off with the hand raised: LeverDown -> JoystickUp -> LeverUp2 in the next.
    Lever(false);
    // A fraction of 0 is under the 0.3 limit, so JoystickUp passes as soon as it is entered.
    // LeverUp2 then needs the lever on, which ends the chain for this frame.
    Lift(0.0f);
    Frame();
    EXPECT_EQ(tutorial->CurrentState(), State::LeverUp2);
}

TEST(DirectionArrowTest, TurnsOnTheGroundPlaneTowardsTheGoal) {
    World world;
    auto* arrow = GameObject::Create("Arrow")->AddComponent<DirectionArrow>();
    Transform* player = GameObject::Create("Player")->transform();
    Transform* goal = GameObject::Create("Goal")->transform();
    // With the heights left out, the goal lies along +x, a quarter turn from the arrow's initial
    // forward direction.
    player->SetPosition({0, 5, 0});
    goal->SetPosition({10, -3, 0});  // height difference ignored
    arrow->PlayerPosition = player;
    arrow->finishPosition = goal;

    arrow->rotationSpeed = 2.0f;  // 2 x 0.25 s: half of the 90-degree turn
    world.Tick(0.25f);
    EXPECT_NEAR(Quaternion::Angle(arrow->transform()->rotation(), Quaternion::identity()), 45.0f, 0.01f);
    arrow->rotationSpeed = 50.0f;  // a factor of 1 or more reaches it at once
    world.Tick(0.02f);
    EXPECT_NEAR(Vector3::Angle(arrow->transform()->forward(), Vector3::right()), 0.0f, 0.01f);
}

TEST(LeverHandAnimationTest, SlidesBackAndForthAndSnapsHomeWhenHidden) {
    World world;
    GameObject* hint = GameObject::Create("LeverHint");
    // The hint stays inactive while it is put together, so the loop starts only after the offset
    // and duration are set.
    hint->SetActive(false);
    GameObject* handGo = GameObject::Create("Hand");
    handGo->transform()->SetParent(hint->transform(), false);
    auto* rect = handGo->AddComponent<RectTransform>();
    rect->anchoredPosition = {10, 20};
    handGo->SetActive(false);  // the loop shows it
    auto* anim = hint->AddComponent<LeverHandAnimation>();
    anim->translationAmount = {0, 100};
    anim->duration = 0.5f;
    // Activation alone starts the loop and shows the hand; no frame has run when the next two
    // checks are made.
    hint->SetActive(true);
    EXPECT_TRUE(anim->IsAnimationRunning());
    EXPECT_TRUE(handGo->activeSelf());

    // Five frames of 0.05 s are 0.25 s of the 0.5 s slide, so half of the 100 units is added to
    // the starting y: 20 + 50 = 70.
    for (int i = 0; i < 5; ++i) world.Tick(0.05f);  // halfway up the first slide
    EXPECT_NEAR(rect->anchoredPosition.y, 70.0f, 1e-3f);
    EXPECT_EQ(rect->anchoredPosition.x, 10.0f);
    // Five frames finish the slide at 120, twenty make up the 1 s wait, and five more bring the
    // hand half way back to 70. The wider tolerance absorbs rounding in the summed frame times,
    // yet is far smaller than the roughly 10 units covered in one frame.
    for (int i = 0; i < 5 + 20 + 5; ++i) world.Tick(0.05f);  // rest of the slide, a second's wait, half way down
    EXPECT_NEAR(rect->anchoredPosition.y, 70.0f, 1.0f);

    hint->SetActive(false);
    EXPECT_FALSE(anim->IsAnimationRunning());
    EXPECT_EQ(rect->anchoredPosition, (Vector2{10, 20}));
    // One more frame proves that nothing left over from the loop moves the hand away from its home
    // position.
    world.Tick(0.05f);
    EXPECT_EQ(rect->anchoredPosition, (Vector2{10, 20}));
}

}  // namespace
