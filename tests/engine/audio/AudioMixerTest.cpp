/*
 * Exercises the mixer alone, with no device or world: each test plays constant-level clips, then
 * reads back voice state or the mixed stereo buffer. Because a flat clip has the same value
 * throughout, an output sample is simply level times gain and pan, which makes the expected
 * numbers easy to work out. Time moves only through Advance or Mix, so results do not depend on
 * the clock. The tests cover gain, pan, voice limits, the limiter, pitch, pausing, range checks
 * and volume glides.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "tests/engine/audio/AudioTestClips.h"

using namespace eng;
using test::Flat;
using test::On;

// The factors multiply: voice 1, bus 0.5 and master 0.4 give 0.2, so the 0.25 clip comes out at
// 0.05 on each side.
TEST(AudioMixer, GainIsVolumeTimesBusTimesMasterAndMuteSilencesAll) {
    struct Case {
        const char* name;
        float voice, bus, master;
        bool muted;
        float gain;
    } cases[] = {
        {"all full", 1, 1, 1, false, 1},
        {"voice half", 0.5f, 1, 1, false, 0.5f},
        {"bus and master", 1, 0.5f, 0.4f, false, 0.2f},
        {"bus off", 1, 0, 1, false, 0},
        {"muted", 1, 1, 1, true, 0},
        {"bus above 1 is held at 1", 1, 3, 1, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new mixer for each row, so no volume, mute or voice carries over.
        AudioMixer m;
        m.SetBusVolume(AudioBus::Machine, c.bus);
        m.SetMasterVolume(c.master);
        m.SetMuted(c.muted);
        VoiceId v = m.Play(On(Flat("hum", 0.25f, 1), AudioBus::Machine, c.voice, true));
        ASSERT_TRUE(v);
        EXPECT_NEAR(m.voice(v).gain, c.gain, 1e-6f);
        // Centred, constant-power pan: each side carries the gain.
        auto [l, r] = test::FirstFrame(m);
        EXPECT_NEAR(l, 0.25f * c.gain, 1e-4f);
        EXPECT_NEAR(r, 0.25f * c.gain, 1e-4f);
    }
}

// The muted effects voice adds nothing, so the output is the UI voice alone: 0.2 * 0.5 = 0.1.
TEST(AudioMixer, BusesAreIndependent) {
    AudioMixer m;
    m.SetBusVolume(AudioBus::Effects, 0.0f);
    m.SetBusVolume(AudioBus::UI, 0.5f);
    VoiceId fx = m.Play(On(Flat("fx", 0.2f, 1), AudioBus::Effects));
    VoiceId ui = m.Play(On(Flat("ui", 0.2f, 1), AudioBus::UI));
    EXPECT_EQ(m.voice(fx).gain, 0.0f);
    EXPECT_EQ(m.voice(ui).gain, 0.5f);
    auto [l, r] = test::FirstFrame(m);
    EXPECT_NEAR(l, 0.1f, 1e-4f);
    EXPECT_NEAR(r, 0.1f, 1e-4f);
}

TEST(AudioMixer, PanMovesSoundBetweenSidesAtConstantPower) {
    for (float pan : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE(pan);
        AudioMixer m;
        VoiceSettings s = On(Flat("tone", 0.5f, 1));
        s.pan = pan;
        m.Play(s);
        auto [l, r] = test::FirstFrame(m);
        // At the centre both sides carry 0.5, so the squares sum to 0.5. That sum has to hold at
        // every pan, which means a hard-panned side rises to about 0.707 rather than staying at
        // 0.5.
        EXPECT_NEAR(l * l + r * r, 2 * 0.25f, 1e-3f);
        if (pan < 0) {
            EXPECT_GT(l, r);
        }
        if (pan > 0) {
            EXPECT_GT(r, l);
        }
    }
}

TEST(AudioMixer, HardVoiceLimitTakesTheQuietestOneShotAndNeverALoopOrAHigherPriority) {
    AudioMixer m;
    m.SetMaxVoices(4);
    // Raised out of the way, so only the limit of 4 on all voices decides here.
    m.SetMaxPerClip(100);
    VoiceId engine = m.Play(On(Flat("engine", 0.1f, 1), AudioBus::Machine, 1.0f, true));
    VoiceId sting = m.Play(On(Flat("sting", 0.1f, 1), AudioBus::Effects, 1.0f, false, 5));
    VoiceId quiet = m.Play(On(Flat("a", 0.1f, 1), AudioBus::Effects, 0.1f));
    VoiceId loud = m.Play(On(Flat("b", 0.1f, 1), AudioBus::Effects, 0.9f));
    ASSERT_EQ(m.voiceCount(), 4);

    // A fifth voice at volume 0.5: the loop and the priority 5 voice are protected, and of the
    // other two the one at 0.1 is quieter than the one at 0.9.
    VoiceId next = m.Play(On(Flat("c", 0.1f, 1), AudioBus::Effects, 0.5f));
    EXPECT_TRUE(next);
    EXPECT_FALSE(m.IsPlaying(quiet)) << "the quietest one-shot makes way";
    EXPECT_TRUE(m.IsPlaying(loud));
    EXPECT_TRUE(m.IsPlaying(engine));
    EXPECT_TRUE(m.IsPlaying(sting));
    EXPECT_EQ(m.voiceCount(), 4);
    EXPECT_EQ(m.stolenCount(), 1);

    // Fill the rest with loops: nothing left that a one-shot may take.
    m.Stop(loud);
    // Only the engine loop and the sting remain after this, so the two loops below fill the mixer
    // to 4 again.
    m.Stop(next);
    m.Play(On(Flat("d", 0.1f, 1), AudioBus::Machine, 1.0f, true));
    m.Play(On(Flat("e", 0.1f, 1), AudioBus::Machine, 1.0f, true));
    // A refused start returns an id that tests false and removes nobody.
    EXPECT_FALSE(m.Play(On(Flat("f", 0.1f, 1), AudioBus::Effects, 1.0f, false, 1)));
    EXPECT_EQ(m.refusedCount(), 1);
    EXPECT_TRUE(m.IsPlaying(sting)) << "priority 5 is above the newcomer's 1";
    EXPECT_EQ(m.voiceCount(), 4);
}

TEST(AudioMixer, ManyStartsOfOneClipKeepTheNewestFew) {
    AudioMixer m;
    auto thud = Flat("thud", 0.3f, 1);
    std::vector<VoiceId> ids;
    for (int i = 0; i < 30; ++i) ids.push_back(m.Play(On(thud)));
    EXPECT_EQ(m.voiceCount(), AudioMixer::kDefaultMaxPerClip);
    // With a limit of N, just the last N of the 30 ids still play; the older ones were replaced in
    // order of age.
    for (int i = 0; i < 30; ++i) EXPECT_EQ(m.IsPlaying(ids[i]), i >= 30 - AudioMixer::kDefaultMaxPerClip) << i;
    // A stale id never reaches the voice that reused its slot.
    m.SetVolume(ids[0], 0.0f);
    m.Stop(ids[0]);
    EXPECT_EQ(m.voiceCount(), AudioMixer::kDefaultMaxPerClip);
    // The newest voice still has its full volume, so neither call on the old id touched it.
    EXPECT_EQ(m.voice(ids.back()).volume, 1.0f);
}

TEST(AudioMixer, ALandslideOfLoudSoundsStaysBelowFullScale) {
    AudioMixer m;
    m.SetMaxPerClip(100);
    // Each clip has its own name and data, so the limit on all voices is what caps the 40 starts.
    for (int i = 0; i < 40; ++i) m.Play(On(Flat("rock" + std::to_string(i), 0.9f, 1)));
    EXPECT_EQ(m.voiceCount(), AudioMixer::kDefaultMaxVoices);
    // Two floats per frame, left then right.
    std::vector<float> out(2 * 512);
    m.Mix(out.data(), 512);
    EXPECT_GT(m.rawPeak(), 10.0f) << "the sum itself is far over";
    // The raw peak is the sum before limiting, while this one is what leaves the mixer. It must
    // lie above the knee, which shows the limiter was really at work.
    float peak = m.TakePeak();
    EXPECT_LT(peak, 1.0f);
    EXPECT_GT(peak, AudioMixer::kLimiterKnee);
    // Quiet sound passes untouched; the curve is monotonic and odd.
    EXPECT_EQ(AudioMixer::Limit(0.5f), 0.5f);
    float last = 0.0f;
    for (float x = 0.0f; x < 50.0f; x += 0.05f) {
        float y = AudioMixer::Limit(x);
        // Equal neighbours are allowed, because far above the knee the curve is so flat that
        // rounding can make two steps the same.
        EXPECT_GE(y, last);
        EXPECT_LT(y, 1.0f);
        EXPECT_EQ(AudioMixer::Limit(-x), -y);
        last = y;
    }
}

// The clip lasts one second, so pitch 2 ends it after 0.5 s: it plays at 0.45 and is gone at 0.55.
// Pitch 0.5 stretches it to 2 s, so it still plays at 1.9.
TEST(AudioMixer, PitchChangesHowLongAClipPlaysAndLoopsNeverEnd) {
    struct Case {
        float pitch;
        bool loop;
        float seconds;
        bool playing;
    } cases[] = {
        {1.0f, false, 0.9f, true}, {1.0f, false, 1.1f, false}, {2.0f, false, 0.45f, true},
        {2.0f, false, 0.55f, false}, {0.5f, false, 1.9f, true}, {1.0f, true, 7.3f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " after " << c.seconds << " s");
        AudioMixer m;
        VoiceSettings s = On(Flat("one second", 0.1f, 1), AudioBus::Effects, 1, c.loop);
        s.pitch = c.pitch;
        VoiceId v = m.Play(s);
        m.Advance(c.seconds);
        EXPECT_EQ(m.IsPlaying(v), c.playing);
    }
}

TEST(AudioMixer, APausedBusHoldsItsVoicesAndSendsSilence) {
    AudioMixer m;
    VoiceId engine = m.Play(On(Flat("engine", 0.4f, 1), AudioBus::Machine, 1, true));
    VoiceId tap = m.Play(On(Flat("tap", 0.2f, 1), AudioBus::UI));
    m.SetBusPaused(AudioBus::Machine, true);
    m.Advance(0.5f);
    EXPECT_TRUE(m.voice(engine).paused);
    // The paused voice keeps its place while the UI voice moves on by the full half second.
    EXPECT_FLOAT_EQ(m.voice(engine).position, 0.0f);
    EXPECT_NEAR(m.voice(tap).position, 0.5f, 1e-3f);
    auto [l, r] = test::FirstFrame(m);
    EXPECT_NEAR(l, 0.2f, 1e-4f) << "only the UI voice sounds";
    m.SetBusPaused(AudioBus::Machine, false);
    m.Advance(0.25f);
    // Playback resumes from where it was held: 0.25 s, not the 0.75 s that have passed in all.
    EXPECT_NEAR(m.voice(engine).position, 0.25f, 2e-3f);
}

TEST(AudioMixer, BadValuesAreHeldToTheirRange) {
    AudioMixer m;
    VoiceSettings s = On(Flat("x", 0.1f, 1));
    s.pitch = NAN;
    s.pan = 7;
    s.volume = -2;
    VoiceId v = m.Play(s);
    // NaN has no nearest limit, so pitch falls back to 1, while pan 7 and volume -2 go to the ends
    // of their ranges.
    EXPECT_EQ(m.voice(v).pitch, 1.0f);
    EXPECT_EQ(m.voice(v).pan, 1.0f);
    EXPECT_EQ(m.voice(v).volume, 0.0f);
    m.SetPitch(v, 0.0f);
    EXPECT_GT(m.voice(v).pitch, 0.0f) << "a stopped playhead would never end";
    m.SetBusVolume(AudioBus::Effects, INFINITY);
    // Infinity is treated as a bad value and gives silence, unlike the finite 3 in the gain table,
    // which is held at 1.
    EXPECT_EQ(m.busVolume(AudioBus::Effects), 0.0f);
    // A null clip and a clip without samples both start no voice.
    EXPECT_FALSE(m.Play(On(nullptr)));
    EXPECT_FALSE(m.Play(On(std::make_shared<AudioClip>("empty", std::vector<float>{}, 22050))));
}

TEST(AudioMixer, AVolumeChangeGlidesAcrossTheNextBufferInsteadOfStepping) {
    AudioMixer m;
    VoiceId v = m.Play(On(Flat("hum", 0.5f, 1), AudioBus::Machine, 1, true));
    std::vector<float> out(2 * 64);
    m.Mix(out.data(), 64);
    EXPECT_NEAR(out[0], 0.5f, 1e-4f) << "a new voice starts at its volume";
    m.SetVolume(v, 0.0f);
    m.Mix(out.data(), 64);
    // Spread over 64 frames, the fall from 0.5 to 0 is about 0.008 a frame, so the first sample is
    // still close to 0.5.
    EXPECT_GT(out[0], 0.45f) << "no step down at the buffer's start";
    // Compares left samples of neighbouring frames; the small margin allows for rounding.
    for (int f = 1; f < 64; ++f) EXPECT_LE(out[2 * f], out[2 * (f - 1)] + 1e-6f);
    EXPECT_NEAR(out[2 * 63], 0.0f, 1e-6f) << "at the target by the buffer's end";
    m.Mix(out.data(), 64);
    EXPECT_EQ(out[0], 0.0f);
}
