// One fluid step (0.02 s) of an awake block of particles sloshing in an open
// box, at 1,000, 4,000 and 16,000 particles. The box grows with the count so
// the fluid stays equally deep: cost per particle should stay flat. Sleeping
// is off, so every particle is worked every step (the worst case of a pour).
// Prints ms per step and each count against the 1,000-particle run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>

#include "tests/engine/fluid/FluidTestScenes.h"

using namespace fluid_test;

namespace {

std::map<int, double>& MsPerStep() {
    static std::map<int, double> m;
    return m;
}

struct Block {
    eng::FluidSimulation sim;
    std::vector<eng::FluidShape> box;
    explicit Block(int count) {
        sim.settings.maxParticles = count;
        sim.settings.sleepDelay = 1e9f;
        const float d = 2.0f * sim.material().particleRadius;
        // A block 0.5 m deep (five layers of particles) whose floor area grows with the count.
        const int layers = 5;
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count) / layers)));
        const float w = side * d;
        box = Container({0, 0, 0}, {w * 1.5f, 1.2f, w}, false);
        int n = 0;
        for (int y = 0; y < layers * 2 && n < count; ++y)
            for (int z = 0; z < side && n < count; ++z)
                for (int x = 0; x < side && n < count; ++x, ++n)
                    sim.Add({d * (x + 0.5f), d * (y + 0.5f) + 0.05f, d * (z + 0.5f)}, {0.5f, 0, 0});
        // Let the block fall and start to slosh: the steps timed are those of moving fluid.
        for (int i = 0; i < 25; ++i) sim.Step(0.02f, box);
    }
};

void BM_FluidStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Block block(count);
    for (auto _ : state) block.sim.Step(0.02f, block.box);
    state.counters["particles"] = block.sim.count();
    state.counters["awake"] = block.sim.count() - block.sim.sleepingCount();
    state.counters["ns_per_particle"] =
        benchmark::Counter(static_cast<double>(count) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FluidStep)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

/// Prints each count against the first one after the table.
class GrowthReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (!r.error_occurred) MsPerStep()[static_cast<int>(r.counters.at("particles"))] = r.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto& m = MsPerStep();
        if (m.empty()) return;
        const auto& [n0, t0] = *m.begin();
        std::printf("Fluid step against %d particles (goal: 4,000 at most 3 ms, growth close to linear):\n", n0);
        for (const auto& [n, t] : m)
            std::printf("  %6d particles  %7.3f ms  %5.2fx time for %5.2fx particles\n", n, t, t / t0,
                        static_cast<double>(n) / n0);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    GrowthReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
