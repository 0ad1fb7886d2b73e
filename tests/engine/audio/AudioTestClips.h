#pragma once
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace test {

/// A constant-level clip at the mixer's rate: easy to reason about in sums.
inline std::shared_ptr<eng::AudioClip> Flat(const std::string& name, float level, float seconds) {
    int n = static_cast<int>(seconds * eng::AudioMixer::kSampleRate);
    return std::make_shared<eng::AudioClip>(name, std::vector<float>(static_cast<size_t>(n), level), eng::AudioMixer::kSampleRate);
}

inline eng::VoiceSettings On(std::shared_ptr<eng::AudioClip> clip, eng::AudioBus bus = eng::AudioBus::Effects, float volume = 1.0f,
                             bool loop = false, int priority = 0) {
    eng::VoiceSettings s;
    s.clip = std::move(clip);
    s.bus = bus;
    s.volume = volume;
    s.loop = loop;
    s.priority = priority;
    return s;
}

/// Left and right of the first frame of a mix.
inline std::pair<float, float> FirstFrame(eng::AudioMixer& m) {
    std::vector<float> out(2 * 64);
    m.Mix(out.data(), 64);
    return {out[0], out[1]};
}

}  // namespace test
