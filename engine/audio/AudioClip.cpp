/*
 * Turns the bytes of a WAV file into a mono float clip and keeps loaded clips for sharing. A
 * cached request resolves its path to a key; on a miss the file is read, its chunks are walked,
 * the format is checked and each frame is averaged into one sample. Errors travel back as text
 * beside a null clip, with the path put in front on the way out. The cache is one process-wide map
 * behind a mutex, so several threads may ask at once.
 */
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/data/Content.h"

namespace eng {

namespace {

// Builds the value from little-endian bytes on any host. The uint8_t casts stop a negative char
// from spreading its sign over the higher bits. The caller makes sure that four bytes exist at
// `at`.
uint32_t U32(std::string_view b, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t U16(std::string_view b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

struct Format {
    uint16_t tag = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t bits = 0;
};

float SampleAt(std::string_view data, size_t at, const Format& f) {
    switch (f.bits) {
        // Eight-bit WAV samples are unsigned around 128: byte 0 gives -1, 128 gives 0 and 192
        // gives 0.5.
        case 8: return (static_cast<float>(static_cast<uint8_t>(data[at])) - 128.0f) / 128.0f;
        case 16: return static_cast<float>(static_cast<int16_t>(U16(data, at))) / 32768.0f;
        case 24: {
            uint32_t u = static_cast<uint32_t>(static_cast<uint8_t>(data[at])) | static_cast<uint32_t>(static_cast<uint8_t>(data[at + 1])) << 8 |
                         static_cast<uint32_t>(static_cast<uint8_t>(data[at + 2])) << 16;
            // Sign-extend the 24-bit value.
            int32_t v = static_cast<int32_t>(u << 8) >> 8;
            return static_cast<float>(v) / 8388608.0f;
        }
        default:
            // After CheckFormat only 32-bit samples get here, so the tag alone tells float from
            // integer.
            if (f.tag == 3) {
                uint32_t bits = U32(data, at);
                float v;
                std::memcpy(&v, &bits, sizeof v);
                return v;
            }
            return static_cast<float>(static_cast<int32_t>(U32(data, at))) / 2147483648.0f;
    }
}

bool Fail(std::string& error, const std::string& what) {
    error = what;
    return false;
}

// Must pass before decoding: it guarantees at least one channel and one whole byte per sample, so
// the frame size that FromWav divides by is not zero.
bool CheckFormat(const Format& f, std::string& error) {
    if (f.tag != 1 && f.tag != 3) return Fail(error, "format tag " + std::to_string(f.tag) + " is neither PCM (1) nor float (3)");
    if (f.channels < 1 || f.channels > 2) return Fail(error, std::to_string(f.channels) + " channels (one or two are read)");
    if (f.rate < 1000 || f.rate > 192000) return Fail(error, "sample rate " + std::to_string(f.rate) + " Hz is outside 1000 to 192000");
    bool pcmBits = f.tag == 1 && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    if (!pcmBits && !(f.tag == 3 && f.bits == 32)) return Fail(error, std::to_string(f.bits) + " bits per sample are not read");
    return true;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate) {}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, std::string_view b, std::string& error) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") {
        error = "not a RIFF WAVE file (no \"RIFF\"/\"WAVE\" header)";
        return nullptr;
    }
    Format f;
    bool haveFormat = false;
    std::string_view data;
    bool haveData = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        std::string_view id = b.substr(at, 4);
        uint32_t size = U32(b, at + 4);
        size_t body = at + 8;
        // Compared with the bytes left, not as body + size, because that sum could wrap where
        // size_t has 32 bits.
        if (size > b.size() - body) {
            error = "chunk \"" + std::string(id) + "\" at byte " + std::to_string(at) + " runs past the end of the file";
            return nullptr;
        }
        if (id == "fmt ") {
            if (size < 16) {
                error = "chunk \"fmt \" is " + std::to_string(size) + " bytes, at least 16 expected";
                return nullptr;
            }
            f = {U16(b, body), U16(b, body + 2), U32(b, body + 4), U16(b, body + 14)};
            // WAVE_FORMAT_EXTENSIBLE: the real tag is the sub-format's first two bytes.
            if (f.tag == 0xFFFE && size >= 26) f.tag = U16(b, body + 24);
            haveFormat = true;
        } else if (id == "data") {
            data = b.substr(body, size);
            haveData = true;
        }
        // Chunks are padded to an even length: a 5-byte body at 20 puts the next header at 26, not
        // 25.
        at = body + size + (size & 1u);
    }
    if (!haveFormat) {
        error = "no \"fmt \" chunk";
        return nullptr;
    }
    if (!CheckFormat(f, error)) return nullptr;
    if (!haveData) {
        error = "no \"data\" chunk";
        return nullptr;
    }
    const size_t bytesPerSample = f.bits / 8u;
    const size_t frameBytes = bytesPerSample * f.channels;
    // Whole division drops a cut-off last frame: 10 bytes of 16-bit stereo, 4 per frame, give 2
    // frames. An empty data chunk gives a clip of no samples, not an error.
    const size_t frames = data.size() / frameBytes;
    std::vector<float> samples(frames);
    for (size_t i = 0; i < frames; ++i) {
        float sum = 0.0f;
        for (size_t c = 0; c < f.channels; ++c) sum += SampleAt(data, i * frameBytes + c * bytesPerSample, f);
        samples[i] = sum / static_cast<float>(f.channels);
    }
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), static_cast<int>(f.rate));
}

std::shared_ptr<AudioClip> AudioClip::LoadContent(std::string_view relativePath, std::string& error) {
    std::string bytes;
    if (!Content::ReadFile(relativePath, bytes, error)) {
        error = std::string(relativePath) + ": " + error;
        return nullptr;
    }
    auto clip = FromWav(std::string(relativePath), bytes, error);
    if (!clip) error = std::string(relativePath) + ": " + error;
    return clip;
}

namespace {
struct Cache {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
};
Cache& cache() {
    static Cache c;
    return c;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Cached(std::string_view relativePath) {
    if (relativePath.empty()) return nullptr;
    // Keyed by the full path: the same name under another content root is another file.
    std::string key, error;
    // An unresolved path still needs a key, so that its failure is remembered too.
    if (!Content::Resolve(relativePath, key, error)) key = std::string(relativePath);
    Cache& c = cache();
    // Held through the load as well, so two threads asking for one clip read it once; other
    // callers wait meanwhile.
    std::lock_guard lock(c.mutex);
    auto it = c.clips.find(key);
    if (it != c.clips.end()) return it->second;
    auto clip = LoadContent(relativePath, error);
    if (!clip) Log::Error("Sound clip " + error);
    // A failure is kept as null so that it is reported once.
    c.clips.emplace(key, clip);
    return clip;
}

// Holders of a clip keep it alive through their shared_ptr. Remembered failures go too, so the
// next request tries those files again.
void AudioClip::ClearCache() {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    c.clips.clear();
}

}  // namespace eng
