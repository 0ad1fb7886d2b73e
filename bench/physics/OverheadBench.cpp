// Engine overhead: N boxes dropped on a 257² height field, stepped through the
// engine (components, transforms written back, contact reports delivered to a
// listener on every box) against the same boxes in a bare Bullet world, in the
// same run. Both cover the same 3 s of simulated time: the fall, the landing
// and the settling. A third column turns off the ground's lift of bodies found
// under it, to show what that check costs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "BareBullet.h"
#include "EngineScene.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "bench/support/BenchTiming.h"

namespace {

using bench::Median;

using Clock = std::chrono::steady_clock;
constexpr int kSteps = 150;
constexpr int kTrials = 3;
const benchscene::Field kField{257, 128.0f};

double BareMillisPerStep(int n) {
    benchscene::BareBullet bare(kField, benchscene::Boxes(kField, n));
    auto t0 = Clock::now();
    for (int i = 0; i < kSteps; ++i) bare.Step(0.02f);
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / kSteps;
}

double EngineMillisPerStep(int n, bool keepBodiesAbove = true) {
    eng::World world;
    benchscene::MakeEngineTerrain(kField)->GetComponent<eng::TerrainCollider>()->keepBodiesAbove = keepBodiesAbove;
    benchscene::MakeEngineBoxes(benchscene::Boxes(kField, n), true);
    world.Tick(0.001f);  // starts the components; no physics step yet
    auto t0 = Clock::now();
    for (int i = 0; i < kSteps; ++i) world.Tick(eng::Time::fixedDeltaTime());
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / kSteps;
}

}  // namespace

int main() {
    eng::Log::SetQuiet(true);
    std::printf("boxes  bare ms/step  engine ms/step  engine/bare (goal <= 1.20)  no lift ms/step  engine/no lift\n");
    int status = 0;
    for (int n : {500, 2000}) {
        std::vector<double> bare, engine, noLift;
        for (int t = 0; t < kTrials; ++t) {
            bare.push_back(BareMillisPerStep(n));
            engine.push_back(EngineMillisPerStep(n));
            noLift.push_back(EngineMillisPerStep(n, false));
        }
        double b = Median(bare), e = Median(engine), u = Median(noLift);
        std::printf("%5d  %12.3f  %14.3f  %11.2fx  %15.3f  %13.2fx\n", n, b, e, e / b, u, e / u);
    }
    std::printf("(contact reports heard: %lld points)\n", benchscene::LandingCounter::landings);
    return status;
}
