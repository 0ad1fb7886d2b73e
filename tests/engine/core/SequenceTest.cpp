/*
 * Drives coroutines of type Sequence through a World by hand and checks which steps have run after
 * each tick. A sequence belongs to the component it is started on, so the tests use an empty Owner
 * behaviour and a shared log of strings that the coroutine bodies append to. Starting a sequence
 * runs it up to its first wait, and each Tick may then carry it further. The later tests end
 * sequences early, by disabling, destroying, stopping or throwing, and check that no later step
 * reaches the log.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "support/Recorder.h"

using namespace eng;

namespace {

class Owner : public Behaviour {};

Sequence Steps(std::vector<std::string>& log) {
    log.push_back("first");
    co_await NextFrame();
    log.push_back("second");
    // Tests that tick for more than 0.05 s after "second" rely on this wait: a sequence still
    // alive by then would have logged "after seconds".
    co_await WaitSeconds(0.05f);
    log.push_back("after seconds");
}

Sequence Child(std::vector<std::string>& log) {
    log.push_back("child start");
    co_await NextFrame();
    log.push_back("child end");
}

Sequence Parent(std::vector<std::string>& log) {
    log.push_back("parent start");
    co_await Child(log);
    log.push_back("parent end");
}

// Members are initialised in the order they are declared, so the world exists before the owner
// object is created. Keep it first.
struct Fixture : testing::Test {
    World world;
    Owner* owner = GameObject::Create("owner")->AddComponent<Owner>();
    std::vector<std::string> log;
};

TEST_F(Fixture, FirstStepRunsInsideStart) {
    owner->StartSequence(Steps(log));
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    world.Tick(0.01f);
    EXPECT_EQ(log.back(), "second");
}

TEST_F(Fixture, SecondsAreScaledTime) {
    owner->StartSequence(Steps(log));
    world.Tick(0.01f);  // second
    Time::SetTimeScale(0.5f);
    // Unscaled, these nine ticks would add up to 0.09 s and the 0.05 s wait would be over, so the
    // check below fails if the time scale is ignored.
    for (int i = 0; i < 9; ++i) world.Tick(0.01f);  // 0.045 s of scaled time
    EXPECT_EQ(log.back(), "second");
    world.Tick(0.02f);  // 0.055 s
    EXPECT_EQ(log.back(), "after seconds");
    EXPECT_EQ(world.runningSequenceCount(), 0);
}

TEST_F(Fixture, ZeroSecondsStillWaitsAFrame) {
    bool called = false;
    // The lambda takes what it needs as parameters instead of captures. The closure dies at the
    // end of this statement while the coroutine lives on, so a capture would dangle after the
    // first wait.
    owner->StartSequence([](bool& c) -> Sequence {
        co_await WaitSeconds(0);
        c = true;
    }(called));
    EXPECT_FALSE(called);
    world.Tick(0.01f);
    EXPECT_TRUE(called);
}

TEST_F(Fixture, StopsWhenOwnerDisabledAndNeverResumes) {
    owner->StartSequence(Steps(log));
    owner->SetEnabled(false);
    // Ten ticks of 0.02 s would finish a living sequence, so the unchanged log shows it has
    // stopped.
    for (int i = 0; i < 10; ++i) world.Tick(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    // Enabling the owner again does not revive a sequence that disabling ended.
    owner->SetEnabled(true);
    world.Tick(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
}

TEST_F(Fixture, StopsWhenObjectDeactivatedOrDestroyed) {
    owner->StartSequence(Steps(log));
    // Ends the first sequence, which adds nothing after its "first". The second start below
    // supplies the other two entries.
    owner->gameObject()->SetActive(false);
    world.Tick(0.02f);
    owner->gameObject()->SetActive(true);
    owner->StartSequence(Steps(log));
    Destroy(owner->gameObject());
    for (int i = 0; i < 5; ++i) world.Tick(0.02f);
    // Destruction waits for the end of the frame, so one more step runs.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "first", "second"}));
    EXPECT_EQ(world.runningSequenceCount(), 0);
}

TEST_F(Fixture, ASequenceThatDisablesItsOwnerEndsAtItsNextWait) {
    owner->StartSequence([](Owner* o, std::vector<std::string>& l) -> Sequence {
        co_await NextFrame();
        // Disabling the owner does not cut off the code that is running. The body goes on to its
        // next wait and is not resumed from there.
        o->SetEnabled(false);
        l.push_back("ran on after disable");
        co_await NextFrame();
        l.push_back("never");
    }(owner, log));
    world.Tick(0.01f);
    world.Tick(0.01f);
    EXPECT_EQ(log, (std::vector<std::string>{"ran on after disable"}));
}

TEST_F(Fixture, AwaitingASequenceRunsItAsAChild) {
    owner->StartSequence(Parent(log));
    // The child also runs up to its first wait inside StartSequence. When it ends in the tick
    // below, the parent continues in that same tick.
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
    world.Tick(0.01f);
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start", "child end", "parent end"}));
}

TEST_F(Fixture, WaitUntilAndStopById) {
    bool go = false;
    SequenceId id = owner->StartSequence([](bool& g, std::vector<std::string>& l) -> Sequence {
        co_await WaitUntil([&g] { return g; });
        l.push_back("released");
    }(go, log));
    world.Tick(0.01f);
    EXPECT_TRUE(log.empty());
    go = true;
    world.Tick(0.01f);
    EXPECT_EQ(log, (std::vector<std::string>{"released"}));

    SequenceId second = owner->StartSequence(Steps(log));
    // Stopped before a tick has passed, so the log still ends with the "first" written during the
    // start.
    owner->StopSequence(second);
    world.Tick(0.01f);
    EXPECT_EQ(log.back(), "first");
    (void)id;
}

TEST_F(Fixture, StartOnInactiveOwnerIsRefused) {
    LogCapture capture;
    owner->SetEnabled(false);
    // Calling Steps only creates the coroutine and its body has not begun, so a refused start
    // leaves the log empty.
    EXPECT_FALSE(owner->StartSequence(Steps(log)));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(capture.Contains("Sequence not started"));
}

TEST_F(Fixture, ErrorInsideASequenceIsLogged) {
    LogCapture capture;
    owner->StartSequence([]() -> Sequence {
        co_await NextFrame();
        // The exception does not escape Tick: its text goes to the log and the sequence no longer
        // counts as running.
        throw std::runtime_error("bad step");
    }());
    world.Tick(0.01f);
    EXPECT_TRUE(capture.Contains("bad step"));
    EXPECT_EQ(world.runningSequenceCount(), 0);
}

}  // namespace
