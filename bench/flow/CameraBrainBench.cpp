// What the virtual-camera system adds to a frame: a scene of 2,000 updating
// objects, ticked alone (baseline) and with a main camera, N virtual cameras
// whose live one changes every 30 frames (so a blend is always running) and a
// shake fired every 10 frames.
#include <cstdio>
#include <string>

#include "bench/support/BenchTiming.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

constexpr int kObjects = 2000;
constexpr int kFrames = 2000;
constexpr int kTrials = 15;
int g_sink = 0;

class Spinner final : public eng::Behaviour {
public:
    void Update() override { ++g_sink; }
};

double FrameMicros(int cameras) {
    eng::World world;
    for (int i = 0; i < kObjects; ++i) eng::GameObject::Create("spinner")->AddComponent<Spinner>();
    std::vector<eng::VirtualCamera*> views;
    eng::ImpulseSource* shake = nullptr;
    if (cameras > 0) {
        eng::GameObject::Create("Main Camera")->SetTag("MainCamera");
        for (int i = 0; i < cameras; ++i) {
            auto* go = eng::GameObject::Create("View" + std::to_string(i));
            go->transform()->SetPosition({float(i), 5, -10});
            views.push_back(go->AddComponent<eng::VirtualCamera>());
        }
        shake = views[0]->gameObject()->AddComponent<eng::ImpulseSource>();
    }
    world.Tick(0.016f);
    int frame = 0;
    return bench::MicrosPerCall(kTrials, kFrames, [&] {
        ++frame;
        if (!views.empty() && frame % 30 == 0) views[(frame / 30) % views.size()]->SetPriority(10 + frame);
        if (shake && frame % 10 == 0) shake->GenerateImpulse();
        world.Tick(0.016f);
    });
}

}  // namespace

int main() {
    eng::Log::SetQuiet(true);
    double base = FrameMicros(0);
    std::printf("frame of %d objects, no cameras: %.1f us (baseline)\n", kObjects, base);
    for (int n : {2, 16, 128}) {
        double t = FrameMicros(n);
        std::printf("with %3d virtual cameras, blends and shakes: %.3f x baseline\n", n, t / base);
    }
    return g_sink == -1;
}
