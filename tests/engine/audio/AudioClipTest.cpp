/*
 * Checks the WAVE reader against files built in memory, so each format and each defect is spelled
 * out in the test itself. Wav assembles the chunks with Put, Samples16 supplies 16-bit data, and
 * the tests compare the decoded floats or the error text. The last test turns to the real content
 * folder and to the clip cache, which is shared state and is therefore cleared before and after.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/data/Content.h"

using namespace eng;

namespace {

// Writes the low byte first, as WAVE numbers are stored: 0xC00000 in 3 bytes becomes 00 00 C0.
void Put(std::string& s, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

/// A WAVE file with the given format and raw sample bytes.
std::string Wav(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, const std::string& data, bool withFmt = true) {
    // The body starts at "WAVE" because the RIFF size, written last, counts everything after the
    // size field itself.
    std::string body = "WAVE";
    if (withFmt) {
        body += "fmt ";
        Put(body, 16, 4);
        Put(body, tag, 2);
        Put(body, channels, 2);
        Put(body, rate, 4);
        // Bytes per second, then bytes per frame: 22050 Hz mono at 16 bits gives 44100 and 2.
        Put(body, rate * channels * bits / 8, 4);
        Put(body, static_cast<uint32_t>(channels * bits / 8), 2);
        Put(body, bits, 2);
    }
    body += "LIST";  // a chunk we do not read, odd-sized, with its pad byte
    // The size says 3 though 4 bytes follow, since RIFF does not count the pad. A reader that
    // skipped only 3 would look for the next chunk one byte early and miss "data".
    Put(body, 3, 4);
    body += "abc";
    body.push_back('\0');
    body += "data";
    Put(body, static_cast<uint32_t>(data.size()), 4);
    body += data;
    std::string out = "RIFF";
    Put(out, static_cast<uint32_t>(body.size()), 4);
    return out + body;
}

// The cast keeps the two's complement bits, so -32768 is written as 00 80.
std::string Samples16(std::initializer_list<int16_t> values) {
    std::string s;
    for (int16_t v : values) Put(s, static_cast<uint16_t>(v), 2);
    return s;
}

}  // namespace

TEST(AudioClip, ReadsPcmAndFloatInOneOrTwoChannels) {
    std::string error;
    // Samples are scaled by 32768: 16384 becomes 0.5 and -32768 becomes exactly -1.
    auto mono = AudioClip::FromWav("mono", Wav(1, 1, 22050, 16, Samples16({0, 16384, -32768})), error);
    ASSERT_TRUE(mono) << error;
    EXPECT_EQ(mono->sampleRate(), 22050);
    ASSERT_EQ(mono->sampleCount(), 3);
    EXPECT_FLOAT_EQ(mono->samples()[1], 0.5f);
    EXPECT_FLOAT_EQ(mono->samples()[2], -1.0f);

    // Two channels are mixed down to their mean.
    auto stereo = AudioClip::FromWav("stereo", Wav(1, 2, 44100, 16, Samples16({16384, 0, -16384, -16384})), error);
    ASSERT_TRUE(stereo) << error;
    // Four values make two frames: (16384, 0) averages to 0.25 and (-16384, -16384) to -0.5.
    ASSERT_EQ(stereo->sampleCount(), 2);
    EXPECT_FLOAT_EQ(stereo->samples()[0], 0.25f);
    EXPECT_FLOAT_EQ(stereo->samples()[1], -0.5f);

    // 8-bit WAVE samples are unsigned with silence at 128, so 192 gives (192 - 128) / 128 = 0.5.
    std::string eight = {static_cast<char>(128), static_cast<char>(192)};
    auto u8 = AudioClip::FromWav("u8", Wav(1, 1, 8000, 8, eight), error);
    ASSERT_TRUE(u8) << error;
    EXPECT_FLOAT_EQ(u8->samples()[1], 0.5f);

    // Catches a reader that forgets the sign of 24-bit data: 0xC00000 is -4194304 once extended,
    // and divided by 8388608 gives -0.5.
    std::string threeBytes;
    Put(threeBytes, 0xC00000, 3);  // -0.5 in 24 bits
    auto s24 = AudioClip::FromWav("s24", Wav(1, 1, 48000, 24, threeBytes), error);
    ASSERT_TRUE(s24) << error;
    EXPECT_FLOAT_EQ(s24->samples()[0], -0.5f);

    // Format tag 3 is IEEE float, so the four bytes are taken as they lie in memory and no scaling
    // applies.
    float quarter = 0.25f;
    std::string f32(reinterpret_cast<const char*>(&quarter), 4);
    auto fl = AudioClip::FromWav("float", Wav(3, 1, 48000, 32, f32), error);
    ASSERT_TRUE(fl) << error;
    EXPECT_FLOAT_EQ(fl->samples()[0], 0.25f);
    EXPECT_FLOAT_EQ(fl->length(), 1.0f / 48000);
}

TEST(AudioClip, BadFilesSayWhatIsWrong) {
    // Its data chunk declares 6 bytes; the "cut short" case drops the last 3, so the declared size
    // reaches beyond the file.
    std::string good = Wav(1, 1, 22050, 16, Samples16({1, 2, 3}));
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"empty", "", "not a RIFF WAVE file"},
        {"other RIFF", "RIFF\x04\0\0\0AVI ", "not a RIFF WAVE file"},
        {"no format", Wav(1, 1, 22050, 16, Samples16({1}), false), "no \"fmt \" chunk"},
        {"compressed", Wav(2, 1, 22050, 4, "ab"), "format tag 2"},
        {"six channels", Wav(1, 6, 22050, 16, Samples16({1})), "6 channels"},
        {"12 bits", Wav(1, 1, 22050, 12, Samples16({1})), "12 bits"},
        {"absurd rate", Wav(1, 1, 5, 16, Samples16({1})), "sample rate 5 Hz"},
        {"cut short", good.substr(0, good.size() - 3), "runs past the end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(AudioClip::FromWav(c.name, c.bytes, error));
        // Only a fragment of the message is matched, so the wording around it may change freely.
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(AudioClip, EveryCommittedClipLoadsAndTheCacheReportsAMissingOneOnce) {
    Log::SetQuiet(true);
    Content::SetRoot(EXCAVATOR_SOURCE_DIR "/content");
    AudioClip::ClearCache();
    int count = 0;
    for (auto& entry : std::filesystem::directory_iterator(EXCAVATOR_SOURCE_DIR "/content/audio")) {
        if (entry.path().extension() != ".wav") continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::string error;
        auto clip = AudioClip::LoadContent("audio/" + entry.path().filename().string(), error);
        ASSERT_TRUE(clip) << error;
        EXPECT_GT(clip->length(), 0.05f);
        ++count;
    }
    // Without this an empty folder, or one with no .wav files, would pass with nothing checked.
    EXPECT_GT(count, 0);
    LogCapture log;
    EXPECT_FALSE(AudioClip::Cached("audio/no_such_sound.wav"));
    // The second request fails as well but adds no log line, so a sound missing on every frame
    // cannot flood the log.
    EXPECT_FALSE(AudioClip::Cached("audio/no_such_sound.wav"));
    EXPECT_EQ(log.Count("no_such_sound.wav"), 1);
    // Compares the returned handles, not the samples: both requests must give the same clip.
    EXPECT_EQ(AudioClip::Cached("audio/button_tap.wav"), AudioClip::Cached("audio/button_tap.wav"));
    // Leaves neither cached clips nor the changed content root to the tests that follow.
    AudioClip::ClearCache();
    Content::SetRoot("content");
}
