// Frame cost of the renderer, offscreen at 1280x720 on two llvmpipe threads:
// 2,000 primitives in 50 materials, a 257² terrain and 1,000 particles,
// against a frame that only clears. Then a 32x32 terrain block sent to the
// GPU against the whole terrain. Prints medians and ratios.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/TerrainData.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlBackend.h"
#include "engine/render/GlTerrainCache.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/TerrainRenderer.h"

using namespace eng;
using Clock = std::chrono::steady_clock;

namespace {

// Takes a copy, so sorting leaves the caller's samples in order. For an even count it returns the
// upper of the middle two: of 60 samples, the 31st smallest. An empty list gives 0.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

/// Median milliseconds of `frames` frames, each waited for on the GPU.
double TimeFrames(World& world, RenderSystem& rs, Window& window, int frames) {
    std::vector<double> ms;
    // Five extra frames run first and are not recorded, so 60 asked for means 65 ticks.
    for (int i = 0; i < frames + 5; ++i) {
        auto t0 = Clock::now();
        world.Tick(1.0f / 60.0f);
        // GL calls may return before the drawing is done; without this wait the clock would mostly
        // measure the queuing of commands.
        rs.backend()->Finish();
        window.Swap();
        auto t1 = Clock::now();
        if (i >= 5) ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());  // the first frames upload
    }
    return Median(ms);
}

// Camera and sun are kept apart from BuildScene so that the clear-only frame can be timed with
// nothing else in the world.
void AddCamera(World& world) {
    auto* cam = world.CreateGameObject("Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 18, -40});
    cam->transform()->SetEulerAngles({22, 0, 0});
    cam->AddComponent<Camera>()->farClipPlane = 300;
    auto* sun = world.CreateGameObject("Sun");
    sun->transform()->SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>()->type = LightType::Directional;
}

void BuildScene(World& world) {
    // A fixed seed gives the same props and colours on every run, so results can be compared.
    RandomGenerator rng(42);
    std::vector<std::shared_ptr<Material>> materials;
    for (int i = 0; i < 50; ++i) {
        auto m = std::make_shared<Material>("M" + std::to_string(i));
        m->color = Color(0.3f + 0.7f * rng.value(), 0.3f + 0.7f * rng.value(), 0.3f + 0.7f * rng.value(), 1);
        materials.push_back(m);
    }
    const PrimitiveType shapes[] = {PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Cylinder, PrimitiveType::Capsule, PrimitiveType::Cone};
    for (int i = 0; i < 2000; ++i) {
        auto* go = world.CreateGameObject("Prop");
        // Props fill x from -30 to 30, y from 1 to 3 and z from -20 to 40, in front of the camera
        // at z = -40.
        go->transform()->SetPosition({rng.value() * 60 - 30, 1.0f + rng.value() * 2, rng.value() * 60 - 20});
        go->transform()->SetEulerAngles({0, rng.value() * 360, 0});
        float s = 0.4f + rng.value() * 0.8f;
        go->transform()->SetLocalScale({s, s, s});
        go->AddComponent<MeshFilter>()->primitive = shapes[i % 5];
        // Each material goes to 40 props. As 50 is a multiple of the 5 shapes, a material always
        // meets the same shape: props 7, 57 and 107 all use material 7 and are cylinders. Changing
        // either count changes how many pairs there are to draw.
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(materials[static_cast<size_t>(i) % materials.size()]);
    }
    auto data = std::make_shared<TerrainData>();
    data->SetHeightmapResolution(257);
    data->SetSize({128, 10, 128});
    HeightBlock hills(257, 257);
    // Heights run from 0.05 to 0.15 of the 10 m range. With the ground placed at y = -1 the hills
    // lie between -0.5 and 0.5 m, below the centres of the props.
    for (int r = 0; r < 257; ++r)
        for (int c = 0; c < 257; ++c) hills.At(r, c) = 0.1f + 0.05f * std::sin(c * 0.08f) * std::cos(r * 0.06f);
    data->SetHeights(0, 0, hills);
    auto* ground = world.CreateGameObject("Ground");
    ground->transform()->SetPosition({-64, -1, -40});
    ground->AddComponent<TerrainRenderer>()->SetTerrainData(data);
    for (int i = 0; i < 4; ++i) {
        auto* go = world.CreateGameObject("Dust");
        go->transform()->SetPosition({i * 8.0f - 12, 1, 0});
        go->transform()->SetEulerAngles({-90, 0, 0});
        auto* ps = go->AddComponent<ParticleSystem>();
        // Four systems of 250 make the 1,000 particles. Nothing is emitted later and a lifetime of
        // 1000 s outlasts the run of about a second, so the load stays the same in each measured
        // frame.
        ps->maxParticles = 250;
        ps->emissionRate = 0;
        ps->startLifetime = 1000;
        ps->startSpeed = 0.05f;
        ps->shapeRadius = 3;
        ps->Emit(250);
    }
}

// Times the cache alone, without drawing: heights are changed outside the clock, then Get brings
// the texture up to date and Finish waits for it.
void TimeTerrainUploads(World& world, Window& window) {
    auto data = std::make_shared<TerrainData>();
    data->SetHeightmapResolution(257);
    GlTerrainCache cache;
    int texels = 0;
    // The first Get, which has to set up the whole terrain, is kept out of the timings.
    cache.Get(data, texels);
    auto run = [&](int side) {
        HeightBlock block(side, side, 0.3f);
        std::vector<double> us;
        for (int i = 0; i < 60; ++i) {
            block.values[0] = 0.3f + 0.001f * static_cast<float>(i);  // a real change every time
            data->SetHeights(0, 0, block);
            auto t0 = Clock::now();
            cache.Get(data, texels);
            world.GetSystem<RenderSystem>().backend()->Finish();
            us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        }
        return Median(us);
    };
    // The small block goes first, on the same data and cache. By sample count alone the ratio
    // would be 1024 / 66049, about 0.016; costs that do not depend on size push it up.
    double block = run(32), whole = run(257);
    std::printf("terrain upload: 32x32 block %.1f us, whole 257x257 %.1f us, block/whole = %.3f\n", block, whole, block / whole);
    (void)window;
}

}  // namespace

int main() {
    // Has to come before the window, since the software driver reads it when it starts. The last
    // argument 0 leaves a value already set by the user in place.
    setenv("LP_NUM_THREADS", "2", 0);
    Log::SetQuiet(true);
    std::string error;
    auto window = Window::Create(RunMode::Offscreen, 1280, 720, "bench", error);
    // A machine that cannot open a window or GL context skips the bench with exit code 0, so it
    // does not count as a failure.
    if (!window) {
        std::printf("render bench skipped: %s\n", error.c_str());
        return 0;
    }
    World world;
    RenderSystem& rs = world.GetSystem<RenderSystem>();
    auto backend = CreateGlBackend(&Window::GetProcAddress, window->gles(), error);
    if (!backend) {
        std::printf("render bench skipped: %s\n", error.c_str());
        return 0;
    }
    // The description is read before the move below, after which backend is null.
    std::printf("%s, LP_NUM_THREADS=%s, 1280x720\n", backend->description().c_str(), std::getenv("LP_NUM_THREADS"));
    rs.SetBackend(std::move(backend));
    Screen::SetSize(1280, 720);
    rs.SetSurfaceSize(1280, 720);

    AddCamera(world);
    // BENCH_EXPLORE=1 prints where the time goes instead: sun, sky, terrain, particles, pixels.
    if (std::getenv("BENCH_EXPLORE")) {
        // Each step switches one thing on or off and times 30 frames, so the difference between
        // two printed lines is the cost of that thing. The order matters, as every step builds on
        // the state left by the one before.
        Camera* cam = Camera::main();
        cam->clearFlags = CameraClearFlags::SolidColor;
        std::printf("solid clear, sun: %.2f ms\n", TimeFrames(world, rs, *window, 30));
        rs.sun()->SetEnabled(false);
        std::printf("solid clear, no sun: %.2f ms\n", TimeFrames(world, rs, *window, 30));
        cam->SetEnabled(false);
        std::printf("no camera: %.2f ms\n", TimeFrames(world, rs, *window, 30));
        cam->SetEnabled(true);
        cam->clearFlags = CameraClearFlags::Skybox;
        std::printf("sky, no sun: %.2f ms\n", TimeFrames(world, rs, *window, 30));
        BuildScene(world);
        std::printf("scene, no sun: %.2f ms\n", TimeFrames(world, rs, *window, 30));
        // Loops over a copy of the list, since switching a renderer off may take it out of the
        // system's own list. The particle loop below does the same.
        for (auto* t : std::vector<TerrainRenderer*>(rs.terrains())) t->SetEnabled(false);
        std::printf("scene, no sun, no terrain: %.2f ms\n", TimeFrames(world, rs, *window, 30));
        for (auto* p : std::vector<ParticleSystem*>(rs.particleSystems())) p->SetEnabled(false);
        std::printf("scene, no sun, no terrain, no particles: %.2f ms\n", TimeFrames(world, rs, *window, 30));
        // A hundredth of the pixels, 9,216 instead of 921,600: what time remains is mostly work
        // that does not depend on resolution.
        Screen::SetSize(128, 72);
        rs.SetSurfaceSize(128, 72);
        std::printf("same at 128x72: %.2f ms\n", TimeFrames(world, rs, *window, 30));
        return 0;
    }
    // Must be timed before BuildScene, because the world is never emptied again.
    double clearOnly = TimeFrames(world, rs, *window, 60);
    BuildScene(world);
    double full = TimeFrames(world, rs, *window, 60);
    const RenderStats& st = rs.stats();
    std::printf("clear only: median %.2f ms\n", clearOnly);
    std::printf("scene (2000 primitives, 50 materials, 257^2 terrain, %d particles): median %.2f ms (%d draws, %d triangles), %.1fx the clear-only frame\n",
                st.particles, full, st.drawCalls, st.triangles, full / clearOnly);
    std::printf("goal 16.7 ms: %s\n", full <= 16.7 ? "met" : "missed");
    TimeTerrainUploads(world, *window);
    // Lets go of the backend while the window and its GL context still exist.
    rs.SetBackend(nullptr);
    return 0;
}
