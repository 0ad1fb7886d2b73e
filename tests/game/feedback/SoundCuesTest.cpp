// The HUD's sound object from the real content: named cues, the taps on
// buttons, the sting on a completed level, a sound per haptic pulse.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Content.h"
#include "engine/data/Template.h"
#include "engine/services/Services.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"
#include "game/feedback/HapticManager.h"
#include "game/feedback/ImpactSound.h"
#include "game/feedback/SoundBank.h"
#include "game/flow/LevelManager.h"
#include "tests/engine/services/TempFolder.h"

using namespace eng;
using Corvane::Games::HapticType;
using Corvane::Games::Managers::HapticManager;

namespace {

// Builds a small HUD by hand and hangs the real Sounds prefab under its canvas, so a test can
// press a button and read the resulting voices from the mixer. Members are destroyed in reverse
// order, which removes the world before the temporary data folder.
struct SoundCuesTest : testing::Test {
    void SetUp() override {
        Log::SetQuiet(true);
        Storage::SetDataDir(data.path());
        Services::Reset();
        Services::Configure({data.path(), ""});
        Content::SetRoot(std::string(EXCAVATOR_SOURCE_DIR) + "/content");
        // The mixer is shared by the whole process; voices left by an earlier test would add to
        // the counts Playing returns.
        Audio::Reset();
        canvas = GameObject::Create("HUD");
        button = GameObject::Create("Button");
        button->transform()->SetParent(canvas->transform(), false);
        button->AddComponent<Button>();
        // A panel that starts hidden still gets its taps.
        GameObject* panel = GameObject::Create("Panel");
        panel->transform()->SetParent(canvas->transform(), false);
        hidden = GameObject::Create("Hidden");
        hidden->transform()->SetParent(panel->transform(), false);
        hidden->AddComponent<Button>();
        // The panel is switched off before the sounds are created, so a search for buttons that
        // skipped inactive objects would miss this one.
        panel->SetActive(false);
        sounds = Template("prefabs/Sounds.json").Instantiate(canvas->transform());
        ASSERT_NE(sounds, nullptr);
        world.Tick(0.02f);
    }
    void TearDown() override {
        Audio::Reset();
        Services::Reset();
        Content::SetRoot("content");
        Storage::Reset();
    }
    // Counts the voices the mixer still holds for a clip, each match adding 1: "button_tap" is
    // compared with "audio/button_tap.wav". A sound that has ended and left the mixer no longer
    // counts.
    static int Playing(const char* clip) {
        int n = 0;
        for (const VoiceState& v : Audio::mixer().voices()) n += v.clip == std::string("audio/") + clip + ".wav";
        return n;
    }

    test::TempFolder data;
    World world;
    LogCapture log;
    GameObject* canvas = nullptr;
    GameObject* button = nullptr;
    GameObject* hidden = nullptr;
    GameObject* sounds = nullptr;
};

TEST_F(SoundCuesTest, EveryCueLoadsAndPlaysOnItsBus) {
    SoundBank* bank = SoundBank::Current();
    ASSERT_NE(bank, nullptr);
    ASSERT_FALSE(bank->cues.empty());
    EXPECT_GT(bank->Find("Tap")->priority, bank->Find("RockTick")->priority) << "a tap is never lost under rubble";
    for (const SoundCue& c : bank->cues) {
        SCOPED_TRACE(c.name);
        VoiceId v = SoundBank::PlayAt(c.name, {0, 0, 1});
        ASSERT_TRUE(v) << c.clip;
        EXPECT_EQ(Audio::mixer().voice(v).bus, c.bus);
        EXPECT_EQ(Audio::mixer().voice(v).priority, c.priority);
        // Each voice is stopped before the next cue plays, so a long bank can't run the mixer out
        // of voices and fail a later cue.
        Audio::mixer().Stop(v);
    }
    for (const LogEntry& e : log.entries()) EXPECT_NE(e.level, LogLevel::Error) << e.message;
    // Asked for twice on purpose: both calls must give no voice, yet the missing name is logged a
    // single time.
    EXPECT_FALSE(SoundBank::Play("NoSuchCue"));
    EXPECT_FALSE(SoundBank::Play("NoSuchCue"));
    EXPECT_EQ(log.Count("no cue \"NoSuchCue\""), 1);
}

TEST_F(SoundCuesTest, ButtonsTapAndACompletedLevelStings) {
    button->GetComponent<Button>()->Press();
    EXPECT_EQ(Playing("button_tap"), 1);
    // The button's own active flag was never cleared, so switching its parent panel on is enough
    // to make it pressable.
    hidden->transform()->parent()->gameObject()->SetActive(true);
    world.Tick(0.02f);
    hidden->GetComponent<Button>()->Press();
    EXPECT_EQ(Playing("button_tap"), 2);
    Corvane::Games::Managers::LevelManager::InitLevelComplete();
    EXPECT_EQ(Playing("success_sting"), 1);
}

TEST_F(SoundCuesTest, EachHapticPulseThatPlaysIsHeardOnce) {
    GameObject::Create("HapticManager")->AddComponent<HapticManager>();
    world.Tick(0.02f);
    HapticManager::Haptic(HapticType::HeavyImpact);
    HapticManager::Haptic(HapticType::HeavyImpact);  // same window: no pulse, so no sound
    EXPECT_EQ(Playing("impact_heavy"), 1);
    // 60 frames of 0.02 s are 1.2 s of game time, enough to leave the haptic window and let the
    // last impact die away. The final check for zero voices depends on this wait.
    for (int i = 0; i < 60; ++i) world.Tick(0.02f);
    HapticManager::Haptic(HapticType::MediumImpact);
    EXPECT_EQ(Playing("impact_medium"), 1);
    for (int i = 0; i < 60; ++i) world.Tick(0.02f);
    HapticManager::Haptic(HapticType::None);
    EXPECT_EQ(Audio::mixer().voiceCount(), 0) << "a pulse of no kind has no sound";
}

// Below minSpeed a hit is silent; from there the volume climbs in a straight line from 0.25 to 1
// at fullSpeed and stays there. At speed 3 that is 0.25 + 0.75 * (3 - 1) / (5 - 1) = 0.625. A
// speed that is not a number must give 0.
TEST(ImpactSoundVolume, HarderHitsAreLouderAndSoftOnesSilent) {
    ImpactSound s;
    s.minSpeed = 1;
    s.fullSpeed = 5;
    struct Case {
        float speed, volume;
    } cases[] = {{0.5f, 0}, {1, 0.25f}, {3, 0.625f}, {5, 1}, {50, 1}, {NAN, 0}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(s.VolumeFor(c.speed), c.volume) << c.speed;
}

}  // namespace
