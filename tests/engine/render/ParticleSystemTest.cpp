/*
 * Drives particle systems by hand with fixed time steps and checks emission, lifetime, motion and
 * appearance. Each test creates a system through the fixture, sets its fields, starts it with Play
 * or Emit, and then advances it with Run. The fixed seed and step make the results repeatable
 * without a frame loop. Expected values come from simple arithmetic on rate, time and lifetime,
 * with a tolerance where stepping adds error.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

using namespace eng;

namespace {

struct ParticleFixture : ::testing::Test {
    World world;
    // The object is inactive while the component is added, so playOnAwake and the seed are already
    // set when activation wakes it. Fields changed after Make returns come too late for that
    // moment.
    ParticleSystem* Make(bool playOnAwake = false) {
        auto* go = world.CreateGameObject("Dust");
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->playOnAwake = playOnAwake;
        ps->randomSeed = 7;
        go->SetActive(true);
        return ps;
    }
    /// Steps the system directly (the frame loop calls the same thing every Update).
    static void Run(ParticleSystem* ps, float seconds, float dt = 0.02f) {
        // The small margin absorbs rounding in the summed t. One second at 0.02 should take 50
        // steps, but a t that ends just under 1 would otherwise add a 51st.
        for (float t = 0; t < seconds - 1e-6f; t += dt) ps->Simulate(dt);
    }
};

}  // namespace

TEST_F(ParticleFixture, EmissionRateBurstsAndLifetime) {
    ParticleSystem* ps = Make();
    ps->emissionRate = 50;
    ps->startLifetime = 10;
    ps->burstTimes = {0.0f, 0.5f};
    ps->burstCounts = {20, 5};
    ps->Play();
    Run(ps, 1.0f);
    // 50 per second for one second, plus the bursts of 20 at 0 s and 5 at 0.5 s, gives 75. The
    // tolerance of 1 allows for a fractional particle still being due.
    EXPECT_NEAR(ps->particleCount(), 50 + 20 + 5, 1);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    int before = ps->particleCount();
    Run(ps, 1.0f);
    EXPECT_EQ(ps->particleCount(), before);  // stopped: no new ones, old ones still alive
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleFixture, ParticlesDieAtTheirLifetime) {
    ParticleSystem* ps = Make();
    ps->emissionRate = 0;
    ps->startLifetime = 0.5f;
    ps->Emit(10);
    EXPECT_EQ(ps->particleCount(), 10);
    // 24 steps reach 0.48 s, just short of the 0.5 s lifetime; the two steps after that reach 0.52
    // s and pass it.
    Run(ps, 0.48f);
    EXPECT_EQ(ps->particleCount(), 10);
    Run(ps, 0.04f);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleFixture, NonLoopingCycleStopsEmittingThenFinishes) {
    ParticleSystem* ps = Make();
    ps->looping = false;
    ps->duration = 1.0f;
    ps->emissionRate = 10;
    ps->startLifetime = 0.5f;
    ps->Play();
    // Emission ends at 1.0 s, and a particle born just before that lives until about 1.5 s. So
    // some remain at 1.2 s and none at 1.8 s.
    Run(ps, 1.2f);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());  // the last particles are still alive
    int n = ps->particleCount();
    EXPECT_GT(n, 0);
    Run(ps, 0.6f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleFixture, MaxParticlesCapsAndPlayOnAwakeStarts) {
    ParticleSystem* ps = Make(true);
    EXPECT_TRUE(ps->isPlaying());
    ps->maxParticles = 30;
    ps->emissionRate = 1000;
    ps->startLifetime = 5;
    // Half a second at this rate would give 500 particles, far beyond the cap of 30.
    Run(ps, 0.5f);
    EXPECT_EQ(ps->particleCount(), 30);
}

TEST_F(ParticleFixture, GravityAndSpeedMoveParticlesInWorldSpace) {
    ParticleSystem* ps = Make();
    ps->transform()->SetPosition({0, 5, 0});
    ps->transform()->SetEulerAngles({-90, 0, 0});  // forward points up
    ps->simulationSpace = ParticleSimulationSpace::World;
    // Zero angle and radius remove the random spread, so the particle starts exactly at the
    // transform and flies straight along its forward axis.
    ps->shapeAngle = 0;
    ps->shapeRadius = 0;
    ps->startSpeed = 10;
    ps->gravityModifier = 1;
    ps->startLifetime = 5;
    ps->Emit(1);
    const Particle& born = ps->particles()[0];
    EXPECT_NEAR(born.position.y, 5.0f, 1e-4f);
    EXPECT_NEAR(born.velocity.y, 10.0f, 1e-3f);
    // Simple Euler stepping drifts by about half of 9.81 * dt after one second. That is 0.049 at
    // this step and fits the 0.08 tolerance, while the default step would give 0.098.
    Run(ps, 1.0f, 0.01f);
    // Up at 10 m/s against 9.81 m/s²: about 5.1 m higher after a second.
    EXPECT_NEAR(ps->particles()[0].position.y, 5.0f + 10.0f - 0.5f * 9.81f, 0.08f);
    // Moving the system leaves world-space particles where they are.
    ps->transform()->SetPosition({100, 0, 0});
    EXPECT_NEAR(ps->particles()[0].position.x, 0.0f, 1e-4f);
}

TEST_F(ParticleFixture, ColourAndSizeChangeOverLifetime) {
    ParticleSystem* ps = Make();
    ps->startColor = Color(1, 0.5f, 0.2f, 1);
    ps->colorOverLifetime = true;
    ps->endColor = Color(1, 1, 1, 0);
    ps->startSize = 2;
    ps->endSizeMultiplier = 0.5f;
    ps->startLifetime = 1;
    ps->Emit(1);
    Run(ps, 0.5f, 0.05f);
    const Particle& p = ps->particles()[0];
    EXPECT_NEAR(ps->CurrentColor(p).a, 0.5f, 0.02f);
    // The end colour acts as a multiplier on the start colour: 0.5 * 1 stays 0.5. Blending towards
    // the end colour itself would give 0.75 at half life.
    EXPECT_NEAR(ps->CurrentColor(p).g, 0.5f, 1e-4f);
    // Half way through life the multiplier is midway between 1 and 0.5, so the size is 2 * 0.75 =
    // 1.5.
    EXPECT_NEAR(ps->CurrentSize(p), 1.5f, 0.03f);
}

TEST_F(ParticleFixture, SameSeedGivesTheSameParticles) {
    ParticleSystem* a = Make();
    ParticleSystem* b = Make();
    a->Emit(5);
    b->Emit(5);
    // Make gives both systems the same seed, so the velocities must match exactly, without a
    // tolerance.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(a->particles()[i].velocity, b->particles()[i].velocity);
}
