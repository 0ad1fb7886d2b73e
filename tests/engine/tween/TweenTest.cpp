/*
 * Checks easing curves and the tweens that move transforms and floats with them. Time passes only
 * when Frames ticks the World, 0.1 seconds per frame by default, so five frames are half of a
 * one-second tween. Tests that wait for an end run a frame more than needed, because sums of 0.1f
 * do not land exactly on the duration.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/tween/Tween.h"

using namespace eng;

namespace {

TEST(Eases, EveryEaseStartsAtZeroEndsAtOne) {
    // Relies on InOutCirc being the last ease and on the values running from 0 without gaps; an
    // ease added after it would not be tested.
    for (int i = 0; i <= static_cast<int>(Ease::InOutCirc); ++i) {
        Ease e = static_cast<Ease>(i);
        EXPECT_FLOAT_EQ(EaseValue(e, 0), 0) << EaseName(e);
        EXPECT_FLOAT_EQ(EaseValue(e, 1), 1) << EaseName(e);
        Ease parsed;
        ASSERT_TRUE(ParseEase(EaseName(e), parsed));
        EXPECT_EQ(parsed, e);
    }
}

// The values follow from the curves at 0.5: InQuad is 0.5 squared, OutQuad is 1 minus that, InExpo
// is 2 to the power -5, and InCirc is 1 minus the root of 0.75.
TEST(Eases, MidpointValues) {
    struct Case {
        Ease ease;
        float atHalf;
    } cases[] = {
        {Ease::Linear, 0.5f},    {Ease::InQuad, 0.25f},      {Ease::OutQuad, 0.75f},   {Ease::InOutQuad, 0.5f},
        {Ease::InCubic, 0.125f}, {Ease::OutCubic, 0.875f},   {Ease::InQuart, 0.0625f}, {Ease::OutQuart, 0.9375f},
        {Ease::InOutSine, 0.5f}, {Ease::InSine, 1 - 0.70710678f}, {Ease::OutSine, 0.70710678f},
        {Ease::InExpo, 0.03125f}, {Ease::OutExpo, 0.96875f}, {Ease::InOutExpo, 0.5f},  {Ease::InCirc, 1 - 0.8660254f},
        {Ease::OutCirc, 0.8660254f}, {Ease::InOutCirc, 0.5f}, {Ease::InOutCubic, 0.5f}, {Ease::InOutQuart, 0.5f},
    };
    for (auto& c : cases) EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.atHalf, 1e-5) << EaseName(c.ease);
}

struct Fixture : testing::Test {
    // Must stay above t: members are built in this order, so the World exists before the box is
    // created.
    World world;
    Transform* t = GameObject::Create("box")->transform();
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) world.Tick(dt);
    }
};

TEST_F(Fixture, MoveReachesTargetAndCallsCompletionOnce) {
    int done = 0;
    Tween::LocalMove(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    Frames(5);
    EXPECT_NEAR(t->localPosition().x, 5, 1e-3);
    Frames(6);
    // Compared exactly, since a finished tween leaves the target on its end value and not merely
    // near it.
    EXPECT_EQ(t->localPosition(), (Vector3{10, 0, 0}));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Tween::activeCount(), 0);
}

TEST_F(Fixture, DefaultEaseIsOutQuadUnlessSet) {
    Tween::LocalMove(t, {1, 0, 0}, 1.0f);
    Frames(5);
    EXPECT_NEAR(t->localPosition().x, 0.75f, 1e-3);
    // Affects tweens created from here on: the same half-way point now gives 0.5 instead of
    // OutQuad's 0.75.
    Tween::SetDefaultEase(Ease::Linear);
    Transform* u = GameObject::Create("u")->transform();
    Tween::LocalMove(u, {1, 0, 0}, 1.0f);
    Frames(5);
    EXPECT_NEAR(u->localPosition().x, 0.5f, 1e-3);
}

TEST_F(Fixture, YoyoLoopsComeBackAndEndlessNeverCompletes) {
    Tween::LocalMove(t, {4, 0, 0}, 1.0f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    // The first second goes from 0 to 4, and the next half second comes half the way back, to 2.
    Frames(15);
    EXPECT_NEAR(t->localPosition().x, 2, 1e-3);
    Frames(6);
    EXPECT_NEAR(t->localPosition().x, 0, 1e-3);

    Transform* u = GameObject::Create("u")->transform();
    Tweener endless = Tween::LocalMove(u, {1, 0, 0}, 0.5f).SetLoops(-1);
    // Five seconds cover ten rounds of the half-second tween, and it is still active.
    Frames(50);
    EXPECT_TRUE(endless.IsActive());
}

// Killing without completing leaves the box where it is and skips the callback. Killing with
// completion jumps to the end value and calls back inside the call, with no frame in between.
TEST_F(Fixture, KillByIdOrTargetWithAndWithoutCompleting) {
    bool completed = false;
    Tween::LocalMove(t, {10, 0, 0}, 1.0f).SetId("slide").OnComplete([&] { completed = true; });
    Frames(2);
    EXPECT_EQ(Tween::KillById("slide", false), 1);
    EXPECT_FALSE(completed);
    float x = t->localPosition().x;
    Frames(5);
    EXPECT_EQ(t->localPosition().x, x);

    Tween::LocalMove(t, {10, 0, 0}, 1.0f).OnComplete([&] { completed = true; });
    EXPECT_EQ(Tween::Kill(t, true), 1);
    EXPECT_TRUE(completed);
    EXPECT_EQ(t->localPosition().x, 10);
}

// The plain difference from 350 to 10 is -340 degrees; the short way is +20, so half-way is 360,
// which reads as 0.
TEST_F(Fixture, RotateFastTakesEachAnglesShortWay) {
    t->SetLocalEulerAngles({0, 350, 0});
    Tween::LocalRotate(t, {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    Frames(5);
    EXPECT_NEAR(t->localEulerAngles().y, 0, 1e-2);  // through 360, not back through 180
    Frames(6);
    EXPECT_NEAR(t->localEulerAngles().y, 10, 1e-2);
}

TEST_F(Fixture, JumpArcsAndLands) {
    Tween::Jump(t, {4, 0, 0}, 2.0f, 1, 1.0f).SetEase(Ease::Linear);
    // A single jump peaks half-way through, so the height here is the full 2.
    Frames(5);
    EXPECT_NEAR(t->position().y, 2, 1e-3);
    Frames(6);
    EXPECT_EQ(t->position(), (Vector3{4, 0, 0}));
}

// The handle can still be asked after its target is gone, and answers that the tween has ended.
TEST_F(Fixture, DestroyedTargetEndsItsTween) {
    Tweener tw = Tween::LocalMove(t, {1, 0, 0}, 1.0f);
    Destroy(t->gameObject());
    Frames(2);
    EXPECT_FALSE(tw.IsActive());
}

// Adds nothing of its own; it gives the sequence a behaviour to run on.
class Waiter : public Behaviour {};

TEST_F(Fixture, SequencesWaitForTweens) {
    Waiter* w = GameObject::Create("w")->AddComponent<Waiter>();
    bool after = false;
    // The lambda takes its data as parameters, not captures. A coroutine keeps its parameters in
    // its own frame, but the lambda object is gone after this statement, so captures would dangle
    // at the first resume. The bool is a reference to a local that outlives the frames run below.
    w->StartSequence([](Transform* tr, bool& a) -> Sequence {
        co_await WaitFor(Tween::LocalMove(tr, {1, 0, 0}, 0.5f));
        a = true;
    }(t, after));
    // 0.4 seconds is short of the 0.5 second tween; the next three frames pass it.
    Frames(4);
    EXPECT_FALSE(after);
    Frames(3);
    EXPECT_TRUE(after);
}

TEST_F(Fixture, FloatAndScaleAndDelay) {
    float v = 0;
    Tween::Float(0, 10, 1, [&](float x) { v = x; }).SetEase(Ease::Linear).SetDelay(0.5f);
    // These frames use up the delay, so v is still 0; the following five cover half of the tween
    // and bring it to 5.
    Frames(5);
    EXPECT_NEAR(v, 0, 1e-3);
    Frames(5);
    EXPECT_NEAR(v, 5, 1e-3);
    Tween::Scale(t, 3.0f, 0.1f);
    Frames(2);
    EXPECT_EQ(t->localScale(), (Vector3{3, 3, 3}));
}

}  // namespace
