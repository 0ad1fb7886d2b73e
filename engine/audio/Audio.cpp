/*
 * Starts one-shot sounds on a single process-wide mixer, placing them relative to the main camera.
 * A positioned sound has its distance turned into gain and its direction into pan once, at the
 * start, and both are handed to the mixer with the other voice settings; an unplaced sound skips
 * that step. Either way the current world is first made to have an audio system. The two device
 * flags only record state here; nothing in this code opens a device.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace eng {

namespace {
std::atomic<bool> gAllowed{false};
std::atomic<bool> gOpen{false};
}  // namespace

AudioMixer& Audio::mixer() {
    // Built on the first call, which the language makes safe even when threads race to it.
    static AudioMixer m;
    return m;
}

void Audio::AllowDevice(bool allowed) { gAllowed = allowed; }
bool Audio::deviceAllowed() { return gAllowed; }
bool Audio::deviceOpen() { return gOpen; }
void Audio::SetDeviceOpen(bool open) { gOpen = open; }

float Audio::Attenuation(float distance, float minDistance, float maxDistance) {
    // After these clamps, equal limits leave no finite distance past the two early returns, so the
    // fade never divides by zero. With limits 3 and 60, a distance of 12 gives 0.25 × sqrt(1 -
    // 9/57), about 0.23.
    minDistance = std::max(minDistance, 0.01f);
    maxDistance = std::max(maxDistance, minDistance);
    if (!std::isfinite(distance) || distance >= maxDistance) return 0.0f;
    if (distance <= minDistance) return 1.0f;
    // Inverse distance sounds natural near by; the fade makes the far edge a real edge.
    float inverse = minDistance / distance;
    float fade = 1.0f - (distance - minDistance) / (maxDistance - minDistance);
    return inverse * std::sqrt(fade);
}

// Only direction counts, not distance: with a unit `right`, a sound 45° off to the right gives
// 0.707 × 0.7, about 0.49.
float Audio::Pan(const AudioListenerPose& listener, Vector3 position) {
    Vector3 to = position - listener.position;
    float d = to.magnitude();
    // Too close to have a usable direction, so it stays centred instead of dividing by almost
    // zero.
    if (d < 1e-4f) return 0.0f;
    // Never hard to one side: a sound across the ear still reaches the other.
    return std::clamp(Vector3::Dot(to / d, listener.right), -1.0f, 1.0f) * 0.7f;
}

AudioListenerPose Audio::Listener() {
    AudioListenerPose pose;
    if (Camera* cam = Camera::main()) {
        pose.position = cam->transform()->position();
        pose.right = cam->transform()->right();
    }
    return pose;
}

namespace {
// The world's audio system moves one-shots on and applies the settings; make sure there is one.
void EnsureSystem() {
    if (World* w = World::CurrentOrNull()) w->GetSystem<AudioSystem>();
}
}  // namespace

VoiceId Audio::PlayClipAtPoint(std::shared_ptr<const AudioClip> clip, Vector3 position, AudioBus bus, float volume, float pitch,
                               float minDistance, float maxDistance, int priority) {
    EnsureSystem();
    AudioListenerPose listener = Listener();
    float gain = Attenuation(Vector3::Distance(listener.position, position), minDistance, maxDistance);
    // Out of range, no voice is started at all, so the sound stays absent even if the listener
    // comes nearer a moment later.
    if (gain <= 0.0f) return {};
    VoiceSettings s;
    s.clip = std::move(clip);
    s.bus = bus;
    s.volume = volume * gain;
    s.pitch = pitch;
    s.pan = Pan(listener, position);
    s.priority = priority;
    return mixer().Play(s);
}

VoiceId Audio::PlayClip(std::shared_ptr<const AudioClip> clip, AudioBus bus, float volume, float pitch, int priority) {
    EnsureSystem();
    VoiceSettings s;
    s.clip = std::move(clip);
    s.bus = bus;
    s.volume = volume;
    s.pitch = pitch;
    s.priority = priority;
    return mixer().Play(s);
}

float Audio::Vary(float lo, float hi) {
    // The fixed seed gives the same sequence in each process. Equal bounds return without drawing,
    // so they don't advance it.
    static RandomGenerator rng(0x50D5EEDu);
    if (lo > hi) std::swap(lo, hi);
    return lo == hi ? lo : lo + (hi - lo) * rng.value();
}

// Resets the mixer only; the device flags and the position of Vary's random sequence carry over.
void Audio::Reset() {
    AudioMixer& m = mixer();
    m.StopAll();
    for (int b = 0; b < kAudioBusCount; ++b) {
        m.SetBusVolume(static_cast<AudioBus>(b), 1.0f);
        m.SetBusPaused(static_cast<AudioBus>(b), false);
    }
    m.SetMasterVolume(1.0f);
    m.SetMuted(false);
    m.SetMaxVoices(AudioMixer::kDefaultMaxVoices);
    m.SetMaxPerClip(AudioMixer::kDefaultMaxPerClip);
    m.TakePeak();
}

}  // namespace eng
