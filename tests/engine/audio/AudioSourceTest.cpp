/*
 * Tests sound sources inside a ticking world, from the component through the audio system to the
 * mixer. The AudioWorld fixture supplies a listener camera, real clips and a way to run frames.
 * Tests start a source, tick the world and then read the voice back from Audio::mixer(). Since the
 * mixer, the time scale and the content root are reached through static calls, the fixture puts
 * them back after each test.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Content.h"
#include "engine/render/Camera.h"
#include "engine/storage/Settings.h"
#include "tests/engine/storage/TempDataDir.h"

using namespace eng;

namespace {

/// A world with a main camera at the origin looking along +z, sounds from the real content.
class AudioWorld : public TempDataDir {
protected:
    void SetUp() override {
        TempDataDir::SetUp();
        Content::SetRoot(EXCAVATOR_SOURCE_DIR "/content");
        // Starts with a fresh mixer, so voices from an earlier test cannot disturb the voice
        // counts.
        Audio::Reset();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
    }
    void TearDown() override {
        Audio::Reset();
        // Needed here as well as in the test that freezes time: a failed ASSERT leaves the test
        // body early, but TearDown still runs.
        Time::SetTimeScale(1.0f);
        Content::SetRoot("content");
        TempDataDir::TearDown();
    }
    AudioSource* Source(const char* clip, Vector3 at, bool loop) {
        GameObject* go = GameObject::Create(clip);
        go->transform()->SetPosition(at);
        // The object stays inactive while the fields are filled in, so the source already has its
        // clip and distances when it is activated.
        go->SetActive(false);
        auto* s = go->AddComponent<AudioSource>();
        s->clip = clip;
        s->loop = loop;
        s->minDistance = 2;
        s->maxDistance = 40;
        go->SetActive(true);
        return s;
    }
    // At the default step 60 frames make one second of game time.
    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) world.Tick(dt);
    }
    World world;
};

}  // namespace

// Gain is full up to the minimum distance of 2 and zero from the maximum of 40 on. Between them
// the rows give a band rather than an exact value, so the curve may be tuned a little.
TEST(AudioAttenuation, FullNearFallingWithDistanceSilentAtTheEdge) {
    struct Case {
        float distance, low, high;
    } cases[] = {{0, 1, 1}, {2, 1, 1}, {4, 0.45f, 0.5f}, {20, 0.05f, 0.1f}, {39, 0.0f, 0.02f}, {40, 0, 0}, {500, 0, 0}};
    // Starts above any possible gain, so the first row passes; after that no row may be louder
    // than the one before.
    float last = 2.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        float g = Audio::Attenuation(c.distance, 2, 40);
        EXPECT_GE(g, c.low);
        EXPECT_LE(g, c.high);
        EXPECT_LE(g, last);
        last = g;
    }
    EXPECT_EQ(Audio::Attenuation(NAN, 2, 40), 0.0f);
}

TEST_F(AudioWorld, ASpatialLoopFollowsTheListenerAndStopsWhenItsObjectGoesAway) {
    AudioSource* right = Source("audio/engine_idle.wav", {6, 0, 8}, true);
    right->Play();
    // Pan and distance volume are read after a frame, once the world has been ticked with the
    // source in place.
    Frames(1);
    VoiceState v = Audio::mixer().voice(right->voiceId());
    ASSERT_TRUE(v.id);
    EXPECT_TRUE(v.loop);
    EXPECT_GT(v.pan, 0.2f) << "a sound on the camera's right is heard on the right";
    float near = v.volume;
    // The source is at (6, 0, 8), which is 10 from the camera: the square root of 36 + 64.
    EXPECT_NEAR(near, Audio::Attenuation(10, 2, 40), 1e-4f);

    right->transform()->SetPosition({-30, 0, 8});
    Frames(1);
    // The state is a snapshot, so it has to be fetched again after the move. The new distance is
    // about 31, still inside the range of 40: quieter, but not silent.
    v = Audio::mixer().voice(right->voiceId());
    EXPECT_LT(v.pan, -0.2f);
    EXPECT_LT(v.volume, near);

    right->gameObject()->SetActive(false);
    // No frame is run in between: the voice must be gone as soon as the object is deactivated, or
    // a loop would sound on with no owner.
    EXPECT_EQ(Audio::mixer().voiceCount(), 0);
    EXPECT_FALSE(right->isPlaying());
}

TEST_F(AudioWorld, HeadlessRunsOpenNoDeviceYetOneShotsEndOnTime) {
    EXPECT_FALSE(Audio::deviceAllowed());
    AudioSource* tap = Source("audio/success_sting.wav", {0, 0, 1}, false);
    tap->spatial = false;
    tap->Play();
    Frames(60);  // one second of a 1.4 s sting
    EXPECT_FALSE(world.GetSystem<AudioSystem>().hasDevice());
    EXPECT_FALSE(Audio::deviceOpen());
    EXPECT_TRUE(tap->isPlaying());
    // Brings the total to 1.5 s, past the end of the 1.4 s clip. Frame time alone moves the voice
    // on, as no device is pulling samples.
    Frames(30);
    EXPECT_FALSE(tap->isPlaying());
}

TEST_F(AudioWorld, PitchAndVolumeChangeThePlayingVoiceAndTheRangeVariesEachStart) {
    AudioSource* s = Source("audio/drill_spin.wav", {0, 0, 1}, true);
    s->spatial = false;
    s->Play();
    s->SetPitch(1.5f);
    s->SetVolume(0.25f);
    EXPECT_FLOAT_EQ(Audio::mixer().voice(s->voiceId()).pitch, 1.5f);
    EXPECT_FLOAT_EQ(Audio::mixer().voice(s->voiceId()).volume, 0.25f);
    s->pitchRange = {0.8f, 1.2f};
    // Back to 1, so the pitch drawn at each start can be compared with 0.8 and 1.2 directly.
    s->SetPitch(1.0f);
    // The pitch is drawn anew at each Play, so several starts are tried instead of trusting one.
    for (int i = 0; i < 20; ++i) {
        s->Play();
        float p = Audio::mixer().voice(s->voiceId()).pitch;
        EXPECT_GE(p, 0.8f);
        EXPECT_LE(p, 1.2f);
    }
    EXPECT_EQ(Audio::mixer().voiceCount(), 1) << "Play restarts the source's own voice";
}

TEST_F(AudioWorld, ThePlayersAudioSettingsSetTheBusesAndFrozenTimeHoldsTheGameButNotTheMenus) {
    // No source is created in this test, so the audio system is asked for directly before the
    // settings change.
    world.GetSystem<AudioSystem>();
    Settings::SetFloat("audio", "master", 0.5f);
    Settings::SetFloat("audio", "effects", 0.2f);
    Settings::SetFloat("audio", "machine", 0.7f);
    Settings::SetFloat("audio", "ui", 0.9f);
    // The settings reach the mixer during a tick, not at the moment they are stored.
    Frames(1);
    AudioMixer& m = Audio::mixer();
    EXPECT_FLOAT_EQ(m.masterVolume(), 0.5f);
    EXPECT_FLOAT_EQ(m.busVolume(AudioBus::Effects), 0.2f);
    EXPECT_FLOAT_EQ(m.busVolume(AudioBus::Machine), 0.7f);
    EXPECT_FLOAT_EQ(m.busVolume(AudioBus::UI), 0.9f);
    EXPECT_FALSE(m.muted());
    Settings::SetBool("audio", "mute", true);
    Frames(1);
    EXPECT_TRUE(m.muted());

    Time::SetTimeScale(0.0f);
    Frames(1);
    // A time scale of 0 pauses the effects and machine buses, while the UI bus runs on so that
    // menu taps can still be heard.
    EXPECT_TRUE(m.busPaused(AudioBus::Effects));
    EXPECT_TRUE(m.busPaused(AudioBus::Machine));
    EXPECT_FALSE(m.busPaused(AudioBus::UI));
    Time::SetTimeScale(1.0f);
    Frames(1);
    EXPECT_FALSE(m.busPaused(AudioBus::Machine));
}

TEST_F(AudioWorld, ACopyHasTheFieldsButNotTheVoice) {
    AudioSource* s = Source("audio/magnet_hum.wav", {0, 0, 1}, true);
    s->volume = 0.3f;
    s->Play();
    // Copied while the original is playing, the case in which a copied voice id would make both
    // sources control one voice.
    GameObject* copy = Instantiate(s->gameObject());
    auto* c = copy->GetComponent<AudioSource>();
    EXPECT_EQ(c->clip, "audio/magnet_hum.wav");
    EXPECT_FLOAT_EQ(c->volume, 0.3f);
    EXPECT_FALSE(c->isPlaying());
    c->Stop();
    EXPECT_TRUE(s->isPlaying()) << "stopping the copy leaves the original playing";
}
