// Ray casts per second against a 257² height field with 500 resting boxes:
// the engine's Physics::Raycast (layer mask, trigger rule, hit details)
// against Bullet's own closest-hit rayTest on the same scene, in the same run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "BareBullet.h"
#include "EngineScene.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "bench/support/BenchTiming.h"

namespace {

using bench::Median;

using Clock = std::chrono::steady_clock;
// More casts than there are rays: the 4096 rays of RaySet are gone through 48 times, and then the
// first 3392 once more.
constexpr int kRays = 200000;
constexpr int kTrials = 5;
const benchscene::Field kField{257, 128.0f};

/// Origins spread over the boxes' area, 30 m up; rays go straight down or slanted.
struct RaySet {
    std::vector<btVector3> from, to;
    // The fixed seed gives the same rays on each run. Origins lie within 30 m of the centre and a
    // slanted ray drifts at most 10 m more, so every ray ends within the field's 64 m half side.
    // Odd rays go straight down, even ones slant.
    RaySet() {
        uint32_t s = 12345;
        auto next = [&s] { return (s = s * 1664525u + 1013904223u) / 4294967296.0f; };
        for (int i = 0; i < 4096; ++i) {
            float x = (next() - 0.5f) * 60, z = (next() - 0.5f) * 60;
            float dx = i % 2 ? 0 : (next() - 0.5f) * 20, dz = i % 2 ? 0 : (next() - 0.5f) * 20;
            from.emplace_back(x, 30, z);
            to.emplace_back(x + dx, -10, z + dz);
        }
    }
};

template <class F>
double MillionRaysPerSecond(F&& cast) {
    auto t0 = Clock::now();
    int hits = 0;
    // The mask wraps the index without a division and works because 4096 is a power of two.
    // Summing the hits also keeps the results in use, so the casts cannot be optimised away.
    for (int i = 0; i < kRays; ++i) hits += cast(i & 4095);
    double s = std::chrono::duration<double>(Clock::now() - t0).count();
    if (hits == 0) std::printf("no hits?\n");
    return kRays / s / 1e6;
}

}  // namespace

int main() {
    eng::Log::SetQuiet(true);
    RaySet rays;
    std::vector<benchscene::Box> boxes = benchscene::Boxes(kField, 500);

    benchscene::BareBullet bare(kField, boxes);
    // Three simulated seconds let the boxes land before any ray is cast.
    for (int i = 0; i < 150; ++i) bare.Step(0.02f);

    eng::World world;
    benchscene::MakeEngineTerrain(kField);
    benchscene::MakeEngineBoxes(boxes, false);
    for (int i = 0; i < 150; ++i) world.Tick(eng::Time::fixedDeltaTime());

    std::vector<double> bareRates, engineRates;
    for (int t = 0; t < kTrials; ++t) {
        bareRates.push_back(MillionRaysPerSecond([&](int i) {
            // The callback remembers the closest hit so far, so each ray needs a fresh one.
            btCollisionWorld::ClosestRayResultCallback cb(rays.from[i], rays.to[i]);
            bare.world().rayTest(rays.from[i], rays.to[i], cb);
            return cb.hasHit() ? 1 : 0;
        }));
        engineRates.push_back(MillionRaysPerSecond([&](int i) {
            // Bullet takes two end points, the engine a direction and a reach; working these out
            // is part of the engine's measured time.
            btVector3 d = rays.to[i] - rays.from[i];
            eng::RaycastHit hit;
            eng::Vector3 dir{d.x(), d.y(), d.z()};
            return eng::Physics::Raycast({rays.from[i].x(), rays.from[i].y(), rays.from[i].z()}, dir, hit, dir.magnitude()) ? 1 : 0;
        }));
    }
    double b = Median(bareRates), e = Median(engineRates);
    // These are rates, so a ratio above 1 means the engine is the faster one.
    std::printf("bare Bullet %.2f M rays/s, engine %.2f M rays/s, engine/bare %.2fx of the rate\n", b, e, e / b);
    return 0;
}
