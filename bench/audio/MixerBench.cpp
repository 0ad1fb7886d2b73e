// The mixer's cost for one device buffer (1024 stereo frames, 23 ms of
// sound) with 1, 8 and the full 24 voices playing, pitched and panned, and
// the limiter bending a sum that is far too loud; the baseline is the same
// buffer cleared and limited with no voice at all.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace {

constexpr int kFrames = 1024;

std::shared_ptr<eng::AudioClip> Noise(int i) {
    std::vector<float> s(22050);
    unsigned x = 12345u + static_cast<unsigned>(i);
    for (float& v : s) {
        x = x * 1664525u + 1013904223u;
        v = static_cast<float>(x >> 8) / 8388608.0f - 1.0f;
    }
    return std::make_shared<eng::AudioClip>("noise" + std::to_string(i), std::move(s), 22050);
}

void Mix(benchmark::State& state) {
    eng::AudioMixer mixer;
    const int voices = static_cast<int>(state.range(0));
    for (int i = 0; i < voices; ++i) {
        eng::VoiceSettings s;
        s.clip = Noise(i);
        s.loop = true;
        s.pitch = 0.8f + 0.02f * static_cast<float>(i);
        s.pan = std::sin(static_cast<float>(i));
        mixer.Play(s);
    }
    std::vector<float> out(2 * kFrames);
    for (auto _ : state) {
        mixer.Mix(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = mixer.voiceCount();
}

}  // namespace

BENCHMARK(Mix)->Arg(0)->Arg(1)->Arg(8)->Arg(24)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
