#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// A sound held in memory as mono float samples (-1 to 1) at its own rate.
/// Clips are immutable once made and shared between voices.
class AudioClip {
public:
    AudioClip(std::string name, std::vector<float> samples, int sampleRate);

    const std::string& name() const { return name_; }
    const std::vector<float>& samples() const { return samples_; }
    int sampleRate() const { return sampleRate_; }
    int sampleCount() const { return static_cast<int>(samples_.size()); }
    float length() const { return sampleRate_ > 0 ? static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_) : 0.0f; }

    /// Reads a RIFF WAVE file's bytes: PCM 8, 16, 24 or 32 bit or 32-bit float,
    /// one or two channels (two are mixed down). Null with `error` set (what
    /// is wrong and where) when the bytes are not such a file.
    static std::shared_ptr<AudioClip> FromWav(std::string name, std::string_view bytes, std::string& error);
    /// A clip from a content file ("audio/drill_spin.wav"); null with `error` set.
    static std::shared_ptr<AudioClip> LoadContent(std::string_view relativePath, std::string& error);
    /// The content clip, read once and kept; failures are logged once per path and give null.
    static std::shared_ptr<AudioClip> Cached(std::string_view relativePath);
    /// Forgets the cached clips (tests, content reloads).
    static void ClearCache();

private:
    std::string name_;
    std::vector<float> samples_;
    int sampleRate_;
};

}  // namespace eng
