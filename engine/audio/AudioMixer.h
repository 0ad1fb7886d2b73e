#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioBus.h"
#include "engine/audio/AudioClip.h"

namespace eng {

/// One playing sound; zero means none. Reads as stopped once its voice ends or is reused.
struct VoiceId {
    uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const VoiceId&) const = default;
};

/// What a voice plays and how.
struct VoiceSettings {
    std::shared_ptr<const AudioClip> clip;
    AudioBus bus = AudioBus::Effects;
    float volume = 1.0f;  ///< the voice's own gain, before bus and master
    float pitch = 1.0f;   ///< playback rate; 2 plays an octave up in half the time
    float pan = 0.0f;     ///< -1 left to 1 right
    bool loop = false;
    /// Voices of a higher priority are never taken for one of a lower one.
    int priority = 0;
};

/// A voice as a test or a debug overlay sees it.
struct VoiceState {
    VoiceId id;
    std::string clip;
    AudioBus bus = AudioBus::Effects;
    float volume = 0, pitch = 0, pan = 0;
    bool loop = false, paused = false;
    int priority = 0;
    float position = 0;  ///< seconds into the clip
    float gain = 0;      ///< volume × bus × master, 0 when muted
};

/// Sums the playing voices into interleaved stereo float frames, with a hard
/// limit on the number of voices, a cap on voices of one clip, a volume per
/// bus and a master volume, and a soft limiter so that a pile of loud sounds
/// never clips. Works the same with or without an audio device: the device's
/// thread calls Mix, a run without one calls Advance. Thread-safe.
class AudioMixer {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kDefaultMaxVoices = 24;
    /// Voices that may play one clip at once; a further start replaces the oldest.
    static constexpr int kDefaultMaxPerClip = 4;
    /// Output level above which the limiter bends the wave towards ±1.
    static constexpr float kLimiterKnee = 0.8f;

    AudioMixer();

    /// Starts a voice. When every voice is busy it takes the quietest one
    /// that does not loop and whose priority is not above this one's; when
    /// there is none the start is refused (an empty id). A clip already
    /// playing on kMaxPerClip voices gives up its oldest one instead.
    VoiceId Play(const VoiceSettings& settings);
    void Stop(VoiceId id);
    void StopAll();
    bool IsPlaying(VoiceId id) const;
    void SetVolume(VoiceId id, float volume);
    void SetPitch(VoiceId id, float pitch);
    void SetPan(VoiceId id, float pan);
    void SetPaused(VoiceId id, bool paused);

    void SetBusVolume(AudioBus bus, float volume);
    float busVolume(AudioBus bus) const;
    /// A paused bus holds its voices where they are and sends silence.
    void SetBusPaused(AudioBus bus, bool paused);
    bool busPaused(AudioBus bus) const;
    void SetMasterVolume(float volume);
    float masterVolume() const;
    void SetMuted(bool muted);
    bool muted() const;

    void SetMaxVoices(int count);
    int maxVoices() const;
    void SetMaxPerClip(int count);

    /// Writes `frames` stereo frames (2 × frames floats) and moves the voices on.
    void Mix(float* out, int frames);
    /// Moves the voices on by `seconds` without making sound (no device).
    void Advance(float seconds);

    int voiceCount() const;
    std::vector<VoiceState> voices() const;
    /// The voice's state; an empty id when it is not playing.
    VoiceState voice(VoiceId id) const;
    /// Starts refused because every voice was busy with louder or higher-priority sounds.
    int refusedCount() const;
    /// Voices ended early to make room for another.
    int stolenCount() const;
    /// Voices of the clip named `clip` started since the mixer was made (refused starts do not count).
    int startedCount(const std::string& clip) const;
    /// Largest magnitude written by Mix since the last call of this, after the limiter.
    float TakePeak();
    /// Largest magnitude before the limiter, since the last TakePeak.
    float rawPeak() const;

    /// The limiter's curve: straight up to the knee, then bending towards ±1 without reaching it.
    static float Limit(float x);

private:
    struct Voice {
        VoiceSettings settings;
        double position = 0;  // in clip samples
        uint32_t generation = 0;
        uint64_t started = 0;
        bool active = false;
        bool paused = false;
        // Gains the last mix ended on; a change since glides over the next buffer. Negative: none yet.
        float lastLeft = -1.0f, lastRight = -1.0f;
    };

    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    int FreeSlot(const VoiceSettings& settings);
    int SlotToSteal(int priority) const;
    float Gain(const Voice& v) const;
    bool Audible(const Voice& v) const;
    void Step(Voice& v, int frames, float* out);
    VoiceId IdOf(int slot) const;
    VoiceState StateOf(int slot) const;

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    int maxVoices_ = kDefaultMaxVoices;
    int maxPerClip_ = kDefaultMaxPerClip;
    std::array<float, kAudioBusCount> busVolume_{};
    std::array<bool, kAudioBusCount> busPaused_{};
    float master_ = 1.0f;
    bool muted_ = false;
    uint64_t startCounter_ = 0;
    int refused_ = 0;
    std::map<std::string, int> startedByClip_;
    int stolen_ = 0;
    float peak_ = 0;
    float rawPeak_ = 0;
};

}  // namespace eng
