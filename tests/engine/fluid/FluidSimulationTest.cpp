/*
 * Runs the fluid simulation through small scenes in fixed steps of 0.02 s and checks what must
 * hold whatever the exact motion: particles are neither lost nor doubled, do not pass through
 * shapes, level out, report their contacts, obey the budget and fall asleep. The scenes come from
 * the helpers in fluid_test, and each simulation starts empty. Limits are mostly given in particle
 * radii, read from the simulation's material, so that they follow a change of particle size.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "FluidTestScenes.h"

using namespace fluid_test;
using eng::FluidShape;
using eng::FluidSimulation;

namespace {

TEST(FluidSimulation, AClosedBoxKeepsEveryParticleOnceAndItsMass) {
    FluidSimulation sim;
    auto box = Container({0, 0, 0}, {0.6f, 0.6f, 0.6f}, true);
    // Dropped from the top half so that it splashes against the lid-side walls and the floor.
    int n = FillBlock(sim, {0, 0.3f, 0}, {0.6f, 0.6f, 0.6f});
    // The bound is the old n, so just the first batch is copied while the particle list grows.
    // Each copy starts exactly on top of its original, the hardest overlap to push apart.
    for (int i = 0; i < n; ++i) sim.Add(sim.positions()[i], {3, -4, 2});  // a second, fast, overlapping batch
    n *= 2;
    const float mass = sim.totalMass();
    RunSteps(sim, box, 200);
    ASSERT_EQ(sim.count(), n);
    EXPECT_FLOAT_EQ(sim.totalMass(), mass);
    std::set<uint64_t> serials;
    const float r = sim.material().particleRadius;
    for (int i = 0; i < sim.count(); ++i) {
        // A set drops repeats, so ending with n serials shows that no particle was doubled or
        // overwritten by another.
        serials.insert(sim.serial(i));
        Vector3 p = sim.positions()[i];
        // Centres may pass a wall's inner face by less than one radius; anything further counts as
        // a leak.
        EXPECT_TRUE(p.x > -r && p.y > -r && p.z > -r && p.x < 0.6f + r && p.y < 0.6f + r && p.z < 0.6f + r)
            << "particle " << i << " left the box at " << p.x << ", " << p.y << ", " << p.z;
    }
    EXPECT_EQ(static_cast<int>(serials.size()), n);
}

struct PourCase {
    const char* name;
    FluidShape shape;
    Vector3 top;  ///< a point on the surface straight under the nozzle
};

// A stream at the pourer's speed (and a faster one) must pile up on each kind
// of shape, never sink through it.
TEST(FluidSimulation, AStreamNeverPassesThroughBoxSphereCapsuleHullOrHeightField) {
    eng::ColliderShape sphere;
    sphere.kind = eng::ColliderShape::Kind::Sphere;
    sphere.radius = 0.4f;
    eng::ColliderShape capsule;
    capsule.kind = eng::ColliderShape::Kind::Capsule;
    capsule.radius = 0.3f;
    capsule.height = 1.6f;
    capsule.direction = 0;
    eng::ColliderShape hull;
    hull.kind = eng::ColliderShape::Kind::ConvexHull;
    hull.points = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 0.6f, 0}};  // a pyramid
    // Each shape is placed so that its surface under the nozzle is at y = 0: the sphere has its
    // centre at -0.4 and radius 0.4, the hull its tip at 0.6 - 0.6, the terrain its corner at -0.5
    // and height 0.5. The tilted box is turned about its centre, which lifts that point to about
    // 0.016.
    std::vector<PourCase> cases = {
        {"box", Box({0, -0.25f, 0}, {1.2f, 0.5f, 1.2f}), {0, 0, 0}},
        {"tilted box", Box({0, -0.25f, 0}, {1.2f, 0.5f, 1.2f}, 1, eng::Quaternion::Euler(0, 0, 20)), {0, 0, 0}},
        {"sphere", FluidShape::Make(sphere, {0, -0.4f, 0}, eng::Quaternion::identity(), Vector3::one()), {0, 0, 0}},
        {"capsule", FluidShape::Make(capsule, {0, -0.3f, 0}, eng::Quaternion::identity(), Vector3::one()), {0, 0, 0}},
        {"hull", FluidShape::Make(hull, {0, -0.6f, 0}, eng::Quaternion::identity(), Vector3::one()), {0, 0, 0}},
        {"height field", FluidShape::MakeTerrain(FlatTerrain({4, 2, 4}, 0.5f), {-2, -0.5f, -2}), {0, 0, 0}},
    };
    for (float speed : {2.0f, 6.0f}) {
        for (const PourCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(speed) + " m/s");
            FluidSimulation sim;
            const float r = sim.material().particleRadius;
            std::vector<FluidShape> shapes = {c.shape};
            // 60 steps of three particles pour 180 in 1.2 s, and 60 more steps let them land. At 6
            // m/s a particle covers 0.12 m in one step, against 0.04 at 2 m/s.
            for (int step = 0; step < 120; ++step) {
                if (step < 60)
                    for (int k = 0; k < 3; ++k) sim.Add({0.02f * k - 0.02f, 0.8f, 0.01f * k}, {0, -speed, 0});
                sim.Step(0.02f, shapes);
            }
            for (int i = 0; i < sim.count(); ++i) {
                float d;
                Vector3 nrm;
                // d starts unset, so it may be read only when Distance returns true.
                if (!c.shape.Distance(sim.positions()[i], d, nrm)) continue;
                // d is measured from the particle's centre, so about r means resting on the
                // surface. Being pressed in down to a quarter of r is accepted; the message gives
                // the depth as r - d.
                ASSERT_GT(d, 0.25f * r) << "particle " << i << " sank in by " << r - d;
            }
        }
    }
}

TEST(FluidSimulation, AColumnSettlesToALevelSurface) {
    FluidSimulation sim;
    auto box = Container({0, 0, 0}, {1, 3, 1}, false);
    // The column covers a quarter of the floor and is 1.5 high, so spread level it would be about
    // 1.5 / 4 = 0.375 deep. That is why 0.6 below is enough to tell a spread column from a
    // standing one.
    int n = FillBlock(sim, {0, 0, 0}, {0.5f, 1.5f, 0.5f});
    RunSteps(sim, box, 500);
    ASSERT_EQ(sim.count(), n);
    // Highest particle over each fifth of the floor: a level surface has them all at one height.
    float top[5][5] = {};
    for (Vector3 p : sim.positions()) {
        // The clamp keeps a particle slightly outside the walls in an edge cell: x = 1.01 gives 5
        // and is counted in cell 4.
        int bx = std::clamp(static_cast<int>(p.x * 5), 0, 4), bz = std::clamp(static_cast<int>(p.z * 5), 0, 4);
        // Cells start at 0, so a fifth of the floor without particles counts as height 0 and makes
        // the spread below too large.
        top[bx][bz] = std::max(top[bx][bz], p.y);
    }
    float lo = 1e9f, hi = -1e9f;
    for (auto& row : top)
        for (float y : row) {
            lo = std::min(lo, y);
            hi = std::max(hi, y);
        }
    const float r = sim.material().particleRadius;
    // 2.5 radii is a little over one particle diameter, so the surface may differ by about one
    // layer.
    EXPECT_LT(hi - lo, 2.5f * r) << "surface between " << lo << " and " << hi;
    EXPECT_LT(hi, 0.6f) << "the column has not spread";
}

TEST(FluidSimulation, ContactsNameTheColliderTheyTouch) {
    FluidSimulation sim;
    const float r = sim.material().particleRadius;
    // Both boxes have their top at y = 0 and stand one unit apart, so each particle can touch only
    // the one beneath it.
    std::vector<FluidShape> shapes = {Box({-1, -0.5f, 0}, {1, 1, 1}, 7), Box({1, -0.5f, 0}, {1, 1, 1}, 9)};
    sim.Add({-1, r, 0}, Vector3::zero());         // resting on 7
    sim.Add({1, r + 0.5f * r, 0}, Vector3::zero());  // just above 9, not yet touching
    eng::FluidContactReport report;
    sim.Step(0.02f, shapes, &report);
    // The second particle is listed although it still hovers about half a radius up: the report
    // also covers near misses. The distance is the gap to the particle's surface, not to its
    // centre, so the resting one reads nearly 0.
    ASSERT_EQ(report.contacts.size(), 2u);
    EXPECT_EQ(report.contacts[0].collider, 7);
    EXPECT_EQ(report.contacts[0].particle, 0);
    EXPECT_LT(report.contacts[0].distance, 0.01f);
    EXPECT_NEAR(report.contacts[0].normal.y, 1.0f, 1e-4f);
    EXPECT_EQ(report.contacts[1].collider, 9);
    EXPECT_GT(report.contacts[1].distance, 0.01f);
    EXPECT_LT(report.contacts[1].distance, r);
    RunSteps(sim, shapes, 10, &report);
    // Ten steps wrote to the same report and it still holds two contacts, so each step replaces
    // the content instead of adding to it.
    ASSERT_EQ(report.contacts.size(), 2u);
    EXPECT_LT(report.contacts[1].distance, 0.01f) << "the second particle lands on 9";
    // Nothing near: an empty report.
    FluidSimulation far;
    far.Add({0, 5, 0}, Vector3::zero());
    far.Step(0.02f, shapes, &report);
    EXPECT_TRUE(report.contacts.empty());
}

TEST(FluidSimulation, TheBudgetRetiresTheOldestFirst) {
    FluidSimulation sim;
    sim.settings.maxParticles = 10;
    for (int i = 0; i < 15; ++i) sim.Add({0.2f * i, 0, 0}, Vector3::zero());
    ASSERT_EQ(sim.count(), 10);
    EXPECT_EQ(sim.retired(), 5);
    // Serials count additions from 0. Of 0 to 14 the first five are retired, which leaves 5 to 14
    // in their old order, and the first particle left is the one added at x = 0.2 * 5 = 1.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(sim.serial(i), static_cast<uint64_t>(i + 5));
    EXPECT_FLOAT_EQ(sim.positions()[0].x, 1.0f);
    sim.settings.maxParticles = 0;
    // With a budget of 0 there is no room to make, so Add refuses and returns false.
    EXPECT_FALSE(sim.Add({0, 0, 0}, Vector3::zero()));
}

TEST(FluidSimulation, ParticlesAtRestSleepAndAreRemoved) {
    FluidSimulation sim;
    sim.settings.restLifetime = 1.0f;
    auto tray = Container({-1, 0, -1}, {1, 0.6f, 1}, false);
    // Container puts the floor first, so this is the tray without its walls.
    std::vector<FluidShape> floor = {tray[0]};
    int added = 0;
    for (int step = 0; step < 1000; ++step) {  // 8 s of pouring, 12 s to settle
        if (step < 400)
            for (int k = 0; k < 2; ++k, ++added) sim.Add({0.05f * k, 0.5f, 0.05f * k}, {0, -2, 0});
        sim.Step(0.02f, tray);
        if (step == 399) {
            EXPECT_GT(sim.sleepingCount(), 0) << "the edges of the pool rest while the pour goes on";
        }
    }
    // Retired counts those pushed out by the budget. It must be 0 here, or the sum below would not
    // account for all 800 particles.
    EXPECT_EQ(sim.retired(), 0);
    // At least three quarters, more than 600 of the 800, must have gone to rest and been removed.
    EXPECT_GT(sim.removedAtRest(), added * 3 / 4);
    EXPECT_EQ(sim.count() + sim.removedAtRest(), added);

    // Kept (no rest lifetime), a sleeping particle stays exactly where it is.
    FluidSimulation kept;
    kept.Add({0, 0.05f, 0}, Vector3::zero());
    RunSteps(kept, floor, 100);
    ASSERT_TRUE(kept.asleep(0));
    Vector3 at = kept.positions()[0];
    RunSteps(kept, floor, 50);
    // Compared exactly, without a tolerance: a sleeping particle must not creep even by a rounding
    // error.
    EXPECT_EQ(kept.positions()[0], at);
    EXPECT_EQ(kept.count(), 1);
}

TEST(FluidSimulation, TheSameInputsGiveTheSameParticles) {
    auto run = [] {
        FluidSimulation sim;
        auto box = Container({0, 0, 0}, {1, 1, 1}, false);
        for (int step = 0; step < 150; ++step) {
            // x cycles through seven places from 0.5 to 0.56, so that the stream is not a single
            // line but is still the same in both runs.
            sim.Add({0.5f + 0.01f * (step % 7), 0.9f, 0.5f}, {0.3f, -2, 0});
            sim.Step(0.02f, box);
        }
        return sim.positions();
    };
    std::vector<Vector3> a = run(), b = run();
    ASSERT_EQ(a.size(), b.size());
    // Exact equality is intended, since the slightest difference in order or rounding would grow
    // over the 150 steps.
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "particle " << i;
}

}  // namespace
