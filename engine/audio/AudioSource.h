#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioBus.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/data/Reflect.h"

namespace eng {

/// A sound on a scene object: a clip from content/, played once or looped on
/// a bus, at a volume and pitch the game may change while it plays, heard
/// from the main camera with distance attenuation and pan when `spatial`.
/// Disabling it (or its object) stops its looping voice; one-shots play out.
class AudioSource : public Behaviour {
    ENG_REFLECTED(AudioSource);

public:
    /// Content path of the WAV file, e.g. "audio/drill_spin.wav".
    std::string clip;
    AudioBus bus = AudioBus::Effects;
    bool loop = false;
    /// Starts playing when enabled.
    bool playOnAwake = false;
    float volume = 1.0f;
    float pitch = 1.0f;
    /// Each start picks a random factor in [x, y] for the pitch, so repeats do not sound copied.
    Vector2 pitchRange{1.0f, 1.0f};
    /// Attenuated and panned from the main camera; otherwise heard the same everywhere.
    bool spatial = true;
    float minDistance = 3.0f;
    float maxDistance = 60.0f;
    /// Voices of a higher priority are never taken for this one's sounds.
    int priority = 0;

    AudioSource() = default;
    /// Copies the designer-set fields (Instantiate); a copy never shares the original's voice.
    AudioSource(const AudioSource& o);

    void OnEnable() override;
    void OnDisable() override;

    /// Starts the clip on this source's voice (restarting it when it plays).
    void Play();
    void Stop();
    /// Plays the clip (or another content clip) once on a voice of its own.
    void PlayOneShot(const std::string& otherClip = {});
    bool isPlaying() const;
    /// Changes take effect at once on the playing voice.
    void SetVolume(float value);
    void SetPitch(float value);
    /// The live voice, empty when not playing.
    VoiceId voiceId() const { return voice_; }
    /// The clip asset (read on first use), or null when the file is missing or bad.
    std::shared_ptr<const AudioClip> clipAsset();

    /// Gain and pan for the current listener (the audio system calls it each frame).
    void UpdateVoice();

private:
    VoiceSettings SettingsFor(std::shared_ptr<const AudioClip> asset, float pitchFactor) const;
    float DistanceGain(float& pan) const;

    VoiceId voice_;
    float pitchFactor_ = 1.0f;
    std::shared_ptr<const AudioClip> asset_;
    std::string assetPath_;
};

}  // namespace eng
