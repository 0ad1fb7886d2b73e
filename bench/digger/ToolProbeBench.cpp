// Cost of the tools' movement probe RaycastFromBounds against a scene of 400
// static boxes on the probe layers, as ratios to one plain ray cast of the same
// length measured in the same run, and the heap allocations per probe (the
// probe runs up to twice per steering frame and must allocate nothing).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "game/tools/HandDefault.h"

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

// Replacing the global operators pairs them by hand; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kBoxes = 400;
constexpr int kCalls = 2000;
constexpr int kTrials = 9;
int g_sink = 0;

template <class F>
double MicrosPerCall(F&& f) {
    std::vector<double> samples;
    for (int t = 0; t < kTrials; ++t) {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kCalls; ++i) f();
        auto t1 = std::chrono::steady_clock::now();
        samples.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() / kCalls);
    }
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

template <class F>
long AllocationsPerCall(F&& f) {
    long before = g_allocations;
    for (int i = 0; i < 100; ++i) f();
    return (g_allocations - before) / 100;
}

/// Opens the tool's protected masks to the benchmark.
struct ProbingTool : HandDefault {
    int Mask() const { return terrainLayerMask + rockLayerMask + vehicleLayerMask; }
};

}  // namespace

int main() {
    eng::Log::SetQuiet(true);
    eng::World world;
    eng::Random::InitState(7);
    const int layers[] = {8, 9, 11};  // Terrain, Rock, Vehicle
    for (int i = 0; i < kBoxes; ++i) {
        eng::GameObject* go = eng::GameObject::Create("Box");
        go->SetLayer(layers[i % 3]);
        go->transform()->SetPosition({eng::Random::Range(-20.0f, 20.0f), eng::Random::Range(-3.0f, 0.0f),
                                      eng::Random::Range(-20.0f, 20.0f)});
        go->AddComponent<eng::BoxCollider>()->size = {1, 0.5f, 1};
    }
    auto* tool = eng::GameObject::Create("Tool")->AddComponent<ProbingTool>();
    world.Tick(0.02f);
    const int mask = tool->Mask();
    // Clear of the boxes, so every ray of every ring is cast (the worst case).
    const eng::Bounds box({0, 3, 0}, {1, 1, 1});

    auto ray = [&] { g_sink += eng::Physics::Raycast(box.center, eng::Vector3::down(), 0.5f, mask); };
    auto probe = [&](int rings, float ratio, float distance) {
        return [=, &tool] { g_sink += tool->RaycastFromBounds(box, eng::Vector3::down(), mask, rings, ratio, distance); };
    };
    double base = MicrosPerCall(ray);
    std::printf("one ray cast, 400 boxes in the world: %.3f us (baseline)\n", base);
    struct Row {
        const char* name;
        int rings;
        float ratio, distance;
    } rows[] = {{"probe (1, 1, 1), 1 ray", 1, 1, 1},
                {"probe (2, 0.65, 0.6), 5 rays", 2, 0.65f, 0.6f},
                {"probe (3, 1, 1), 9 rays", 3, 1, 1}};
    for (const Row& r : rows) {
        auto f = probe(r.rings, r.ratio, r.distance);
        double t = MicrosPerCall(f);
        std::printf("%s: %.2f x baseline, %ld heap allocations per probe\n", r.name, t / base, AllocationsPerCall(f));
    }
    auto steering = [&] {
        g_sink += tool->RaycastFromBounds(box, eng::Vector3::down(), mask, 3, 1, 1);
        g_sink += tool->RaycastFromBounds(box, tool->transform()->right(), mask, 3, 1, 1);
    };
    std::printf("a steering frame's worst case (two 3-ring probes, 18 rays): %.2f x baseline\n", MicrosPerCall(steering) / base);
    return g_sink == -1;
}
