// Frame-loop overhead: the cost per component per frame of World::Tick with
// 10,000 objects that each carry one updating component, against a plain
// loop that calls the same virtual Update on the same component objects (so
// both walk the same memory and only the loop's own work differs).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "bench/support/BenchTiming.h"

namespace {

using bench::Median;

constexpr int kObjects = 10000;
constexpr int kFrames = 200;
constexpr int kTrials = 15;

int g_sink = 0;

class Spinner final : public eng::Behaviour {
public:
    int ticks = 0;
    void Update() override { g_sink += ++ticks; }
};

template <class F>
double NanosPerComponentFrame(F&& frame) {
    auto t0 = std::chrono::steady_clock::now();
    for (int f = 0; f < kFrames; ++f) frame();
    auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(t1 - t0).count() / (double(kFrames) * kObjects);
}

}  // namespace

int main() {
    eng::Log::SetQuiet(true);
    std::vector<double> plain, engine;

    eng::World world;
    std::vector<eng::Component*> items;
    for (int i = 0; i < kObjects; ++i) items.push_back(eng::GameObject::Create("spinner")->AddComponent<Spinner>());
    world.Tick(0.001f);  // Start runs here
    // A frame time below the fixed step keeps physics-step bookkeeping out of the figure.
    const float dt = 0.001f;

    for (int t = 0; t < kTrials; ++t) {
        plain.push_back(NanosPerComponentFrame([&] {
            for (eng::Component* c : items) c->Update();
        }));
        engine.push_back(NanosPerComponentFrame([&] { world.Tick(dt); }));
    }
    double p = Median(plain), e = Median(engine);
    std::printf("frame loop, %d objects, median of %d trials of %d frames\n", kObjects, kTrials, kFrames);
    std::printf("  plain virtual loop : %.2f ns per component per frame\n", p);
    std::printf("  World::Tick        : %.2f ns per component per frame\n", e);
    std::printf("  ratio              : %.2fx (goal at most 1.5x)\n", e / p);
    return g_sink == 42 ? 1 : 0;
}
