/*
 * Checks how haptic requests pass through the manager to the platform service: single pulses are
 * rate limited, while a loop pulses at its own period. A fake service, installed before the
 * manager is created, writes each pulse with its time into the fixture's vector. The manager is
 * reached through static calls, so the fixture keeps one instance alive for each test and advances
 * its clock by ticking the world.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "game/feedback/HapticManager.h"

using Corvane::Games::HapticType;
using Corvane::Games::Managers::HapticManager;
using namespace eng;

namespace {

// Records every pulse with the time it was asked for.
class FakeHaptics : public IHaptics {
public:
    struct Pulse {
        HapticKind kind;
        float time;
        HapticOptions options;
    };
    // Both pointers refer to fixture members and are not owned. The service takes ownership of the
    // fake, so the records are kept outside it where the tests can read them.
    std::vector<Pulse>* pulses;
    int* engineStarts;
    FakeHaptics(std::vector<Pulse>* p, int* starts) : pulses(p), engineStarts(starts) {}
    // Starts add one and releases take one away, so the counter reads 1 while the engine runs and
    // 0 once it is released.
    void InitializeEngine() override { ++*engineStarts; }
    void ReleaseEngine() override { --*engineStarts; }
    void Play(HapticKind kind, const HapticOptions& options) override { pulses->push_back({kind, Time::time(), options}); }
    int pulseCount() const override { return static_cast<int>(pulses->size()); }
    int pulseCount(HapticKind) const override { return 0; }
};

class Haptics : public testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        Services::Reset();
        // Has to be in place before the manager is added, because the manager starts the engine as
        // soon as it is enabled, before any frame.
        Services::SetHaptics(std::make_unique<FakeHaptics>(&pulses, &engineStarts));
        manager = GameObject::Create("HapticManager")->AddComponent<HapticManager>();
    }
    // Drops the fake while the vector and counter it points to still exist.
    void TearDown() override { Services::Reset(); }
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) world.Tick(dt);
    }

    World world;
    std::vector<FakeHaptics::Pulse> pulses;
    int engineStarts = 0;
    HapticManager* manager = nullptr;
};

TEST_F(Haptics, EngineRunsWhileTheManagerIsEnabled) {
    EXPECT_EQ(engineStarts, 1);
    manager->SetEnabled(false);
    EXPECT_EQ(engineStarts, 0);
}

TEST_F(Haptics, SecondPulseInTheSameFrameIsDropped) {
    Frames(1);
    HapticManager::Haptic(HapticType::MediumImpact);
    HapticManager::Haptic(HapticType::HeavyImpact);
    ASSERT_EQ(pulses.size(), 1u);
    // The first request wins, even though the dropped one asked for a heavier impact.
    EXPECT_EQ(pulses[0].kind, HapticKind::MediumImpact);
    EXPECT_FALSE(pulses[0].options.fallbackVibration);
    EXPECT_FALSE(pulses[0].options.controllerRumble);
    EXPECT_EQ(pulses[0].options.sequenceHost, nullptr);
    EXPECT_EQ(pulses[0].options.controllerId, -1);
}

TEST_F(Haptics, OnePulsePerWindowOfTheManagersClock) {
    // Calls every 0.1 s for 3 s, starting at different points of the window.
    for (int phase = 0; phase < 10; ++phase) {
        pulses.clear();
        // Shifts the start by 0.1 s for each phase, so the calls do not always begin at the same
        // point of the window.
        Frames(phase);
        for (int i = 0; i < 30; ++i) {
            HapticManager::Haptic(HapticType::LightImpact);
            Frames(1);
        }
        EXPECT_GE(pulses.size(), 3u) << "phase " << phase;
        EXPECT_LE(pulses.size(), 4u) << "phase " << phase;
        for (size_t i = 1; i < pulses.size(); ++i) {
            // The limit is on pulses per window, not on the spacing between them, so a gap may be
            // anything above zero and below 2 s.
            float gap = pulses[i].time - pulses[i - 1].time;
            EXPECT_GT(gap, 0.0f);
            EXPECT_LT(gap, 2.0f);
        }
    }
}

TEST_F(Haptics, NoneIsPassedOnLikeAnyOtherKind) {
    HapticManager::Haptic(HapticType::None);
    ASSERT_EQ(pulses.size(), 1u);
    // None is not filtered out: it reaches the service as kind 9.
    EXPECT_EQ(static_cast<int>(pulses[0].kind), 9);
}

TEST_F(Haptics, LoopPulsesEveryPeriodAndIgnoresASecondStart) {
    Frames(1);
    HapticManager::StartHapticLoop(HapticType::SoftImpact, 0.5f);
    // Neither the kind nor the shorter period of this second start may take effect while the first
    // loop runs.
    HapticManager::StartHapticLoop(HapticType::HeavyImpact, 0.1f);
    EXPECT_TRUE(manager->loopRunning());
    // The first pulse comes with the start itself, and 0.5 s is four frames of 0.125 s, so 16
    // frames add four more. A step of 0.125 has an exact binary form, so the summed time meets
    // each period without rounding.
    Frames(16, 0.125f);  // 2 s: pulses at 0, 0.5, 1, 1.5, 2
    ASSERT_EQ(pulses.size(), 5u);
    for (auto& p : pulses) EXPECT_EQ(p.kind, HapticKind::SoftImpact);

    HapticManager::StopHapticLoop();
    EXPECT_FALSE(manager->loopRunning());
    Frames(8, 0.125f);
    EXPECT_EQ(pulses.size(), 5u);

    HapticManager::StartHapticLoop(HapticType::HeavyImpact, 0.5f);
    // After a stop a new loop is accepted and pulses within the call, so the count rises from 5 to
    // 6 with no frame run.
    EXPECT_EQ(pulses.size(), 6u);
    EXPECT_EQ(pulses.back().kind, HapticKind::HeavyImpact);
}

TEST_F(Haptics, LoopKeepsPulsingWhileSinglePulsesAreRateLimited) {
    Frames(1);
    HapticManager::StartHapticLoop(HapticType::Selection, 0.25f);
    for (int i = 0; i < 10; ++i) {
        HapticManager::Haptic(HapticType::Warning);
        Frames(1, 0.125f);
    }
    int loop = 0, single = 0;
    for (auto& p : pulses) (p.kind == HapticKind::Selection ? loop : single)++;
    // Ten frames of 0.125 s cover 1.25 s: one pulse at the start and five periods of 0.25 s. The
    // ten single requests sharing those frames must not use up any of them.
    EXPECT_EQ(loop, 6);  // 0, 0.25, ..., 1.25
    EXPECT_GE(single, 1);
    EXPECT_LE(single, 2);
}

TEST_F(Haptics, ManagerSurvivesSceneChanges) {
    // Objects in the persistent scene are the ones kept when scenes change, so the test checks
    // membership instead of loading another scene.
    EXPECT_EQ(manager->gameObject()->scene(), world.persistentScene());
}

}  // namespace
