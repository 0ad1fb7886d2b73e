#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/WorldSystem.h"

namespace eng {

class AudioSource;

/// The world's side of the sound: opens the output device when the program
/// allows one, applies the player's "audio" settings (master, effects,
/// machine, ui, mute) to the buses when they change, holds the game's buses
/// while time stands still, moves the sources' voices with the listener
/// every frame, and without a device moves the voices on by the frame time so
/// that sounds end as they would when heard.
class AudioSystem final : public WorldSystem {
public:
    ~AudioSystem() override;
    int order() const override { return 900; }
    void BeginFrame() override;
    void AfterLateUpdate() override;
    void EndFrame() override;
    void Shutdown() override;

    void Register(AudioSource* source);
    void Unregister(AudioSource* source);

    bool hasDevice() const { return device_ != nullptr; }

    /// Reads the "audio" section into the mixer now.
    static void ApplySettings();

private:
    void OpenDeviceIfAllowed();
    void CloseDevice();

    std::vector<AudioSource*> sources_;
    std::unique_ptr<AudioDevice> device_;
    bool deviceTried_ = false;
    unsigned long long settingsGeneration_ = ~0ull;
};

}  // namespace eng
