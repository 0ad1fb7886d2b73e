// Shattering one rock into up to 8 pieces (three cuts), for rocks of about
// 500 and 5,000 triangles, against building the same rock's mesh from
// scratch (the baseline): the cut alone (mesh in, piece meshes out), and the
// whole shatter of a scene object (copies, colliders, bodies).
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/shatter/ShatterComponent.h"
#include "engine/shatter/SolidCutter.h"
#include "tests/support/SolidShapes.h"

using namespace eng;

namespace {

// (slices, stacks) giving about 500 and 5,000 triangles.
std::shared_ptr<Mesh> Rock(int triangles) {
    return triangles < 1000 ? test::RockMesh(16, 16, 3) : test::RockMesh(50, 51, 3);
}

void BM_BuildRockMesh(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Rock(static_cast<int>(state.range(0))));
    state.counters["triangles"] = Rock(static_cast<int>(state.range(0)))->triangleCount();
}

void BM_CutRockInto8(benchmark::State& state) {
    auto mesh = Rock(static_cast<int>(state.range(0)));
    SolidCutter cutter;
    size_t pieces = 0;
    for (auto _ : state) {
        Solid solid = Solid::FromMesh(*mesh);
        auto planes = ShatterComponent::MakePlanes(3, SolidCentroid(solid), mesh->bounds(), 7);
        auto parts = cutter.CutAll(solid, planes, 0.03f * SolidVolume(solid));
        for (const Solid& p : parts) benchmark::DoNotOptimize(p.ToMesh("piece"));
        pieces = parts.size();
    }
    state.counters["pieces"] = static_cast<double>(pieces);
}

void BM_ShatterObjectInto8(benchmark::State& state) {
    auto mesh = Rock(static_cast<int>(state.range(0)));
    World world;
    for (auto _ : state) {
        state.PauseTiming();
        GameObject* go = GameObject::Create("Rock");
        go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        go->AddComponent<MeshRenderer>();
        go->AddComponent<MeshCollider>()->points = mesh->vertices();
        go->AddComponent<Rigidbody>()->mass = 40;
        go->AddComponent<ShatterComponent>()->seed = 7;
        state.ResumeTiming();
        benchmark::DoNotOptimize(go->GetComponent<ShatterComponent>()->Shatter({0.1f, 0.2f, 0}));
        state.PauseTiming();
        world.Tick(0.02f);  // the pieces enter the world; the rock goes
        for (auto* s : FindObjectsOfType<ShatterComponent>()) world.DestroyImmediate(s->gameObject());
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_BuildRockMesh)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CutRockInto8)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShatterObjectInto8)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);
int main(int argc, char** argv) {
    eng::Log::SetQuiet(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
