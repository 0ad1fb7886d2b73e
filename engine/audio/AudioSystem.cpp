/*
 * Keeps the shared mixer in step with the world once per frame. BeginFrame opens the device,
 * reloads changed settings and pauses game buses, AfterLateUpdate refreshes the registered
 * sources, and EndFrame moves time on when no device does. Shutdown stops the voices before it
 * closes the device.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/Settings.h"

namespace eng {

AudioSystem::~AudioSystem() { CloseDevice(); }

void AudioSystem::ApplySettings() {
    AudioMixer& m = Audio::mixer();
    m.SetMasterVolume(Settings::GetFloat("audio", "master", 1.0f));
    m.SetBusVolume(AudioBus::Effects, Settings::GetFloat("audio", "effects", 1.0f));
    m.SetBusVolume(AudioBus::Machine, Settings::GetFloat("audio", "machine", 1.0f));
    m.SetBusVolume(AudioBus::UI, Settings::GetFloat("audio", "ui", 1.0f));
    m.SetMuted(Settings::GetBool("audio", "mute", false));
}

void AudioSystem::OpenDeviceIfAllowed() {
    // One attempt per system: the flag is set before opening, so a failed open is not repeated
    // every frame, and a closed device is not reopened.
    if (deviceTried_ || !Audio::deviceAllowed()) return;
    deviceTried_ = true;
    std::string error;
    device_ = AudioDevice::OpenSdlMixer(Audio::mixer(), error);
    if (!device_) {
        Log::Warning("Sound: no output device (" + error + "); playing silently");
        return;
    }
    Audio::SetDeviceOpen(true);
    Log::Info("Sound: " + device_->description());
}

void AudioSystem::CloseDevice() {
    // Makes a second call harmless, as when the destructor runs after Shutdown.
    if (!device_) return;
    device_.reset();
    Audio::SetDeviceOpen(false);
}

void AudioSystem::BeginFrame() {
    OpenDeviceIfAllowed();
    unsigned long long gen = Settings::generation();
    // The stored generation starts at the largest 64-bit value, so a counter starting low differs
    // on the first frame and the settings load then.
    if (gen != settingsGeneration_) {
        settingsGeneration_ = gen;
        ApplySettings();
    }
    // A frozen game is a silent game; the menus keep their sounds.
    bool frozen = Time::timeScale() <= 0.0f;
    AudioMixer& m = Audio::mixer();
    m.SetBusPaused(AudioBus::Effects, frozen);
    m.SetBusPaused(AudioBus::Machine, frozen);
}

void AudioSystem::AfterLateUpdate() {
    // Register and Unregister change this vector, so neither may be called from within the loop.
    for (AudioSource* s : sources_) s->UpdateVoice();
}

void AudioSystem::EndFrame() {
    // With a device, its stream callback pulls the mix and thereby sets the pace. Unscaled time
    // lets menu sounds end while the game is frozen.
    if (!device_) Audio::mixer().Advance(Time::unscaledDeltaTime());
}

void AudioSystem::Shutdown() {
    for (AudioSource* s : sources_) s->Stop();
    sources_.clear();
    // The world's sounds end with it; one-shots started by nobody's source too.
    Audio::mixer().StopAll();
    CloseDevice();
}

void AudioSystem::Register(AudioSource* source) {
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) { sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end()); }

}  // namespace eng
