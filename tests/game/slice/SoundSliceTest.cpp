// The drilling slice heard rather than seen: from a first launch through the
// demo script's start tap, lever, lowering and sweeps to the success panel,
// the mixer is read every frame (no device: headless runs open none).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/data/Content.h"
#include "engine/fluid/FluidEmitter.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/storage/Storage.h"
#include "game/feedback/MachineSound.h"
#include "tests/engine/services/TempFolder.h"
#include "tests/game/slice/SliceStart.h"
#include "tests/support/TextFiles.h"

using namespace eng;

namespace {

TEST(SoundSlice, TheFirstStageSoundsAsItIsPlayed) {
    Log::SetQuiet(true);
    test::TempFolder data;
    LogCapture log;
    // The mixer is reached through static calls and outlives this test, so it is reset before the
    // run and again at the end; otherwise voices left by one case could count in another.
    Audio::Reset();
    World world;
    // A second after the success panel, for the sting.
    ASSERT_TRUE(test::StartFirstLaunch(world, data.path(), test::SliceScript("wait 1\nquit\n")));
    // The reference stays good for the whole loop because the player system belongs to the world,
    // and the level change during the run does not replace it.
    auto& player = world.GetSystem<InputScriptPlayer>();

    std::set<std::string> heard;
    // The two pitches start at opposite extremes so that the first engine frame sets both. If the
    // engine clip is not heard at all they stay at 10 and 0, and the comparison below fails
    // because 0 is not above 10.3.
    float grind = 0, idlePitch = 10, busiestPitch = 0, load = 0;
    int mostVoices = 0;
    // The bound is 7200 frames, two minutes of game time, so a script that gets stuck ends in the
    // failed assertion below instead of hanging the run.
    for (int i = 0; i < 60 * 120 && !player.finished(); ++i) {
        world.Tick(1.0f / 60.0f);
        auto voices = Audio::mixer().voices();
        mostVoices = std::max(mostVoices, static_cast<int>(voices.size()));
        for (const VoiceState& v : voices) {
            heard.insert(v.clip);
            if (v.clip == "audio/drill_grind.wav") grind = std::max(grind, v.volume);
            if (v.clip == "audio/engine_idle.wav") {
                idlePitch = std::min(idlePitch, v.pitch);
                busiestPitch = std::max(busiestPitch, v.pitch);
            }
        }
        // Looked up again after each tick because the run begins in the boot scene and the machine
        // arrives with the level; until then the lookup gives null and the load stays 0.
        if (auto* m = FindObjectOfType<MachineSound>()) load = std::max(load, m->load());
    }
    ASSERT_TRUE(player.finished());
    ASSERT_FALSE(player.failed()) << player.failure();
    EXPECT_FALSE(Audio::deviceOpen());
    for (const LogEntry& e : log.entries()) {
        bool aboutSound = e.message.find("Sound") != std::string::npos || e.message.find("cue") != std::string::npos;
        EXPECT_FALSE(aboutSound && e.level == LogLevel::Error) << e.message;
    }

    for (const char* clip : {"button_tap", "lever_clack", "drill_spinup", "drill_spin", "drill_grind", "hydraulic_whine", "engine_load",
                             "impact_medium", "success_sting"})
        EXPECT_TRUE(heard.count(std::string("audio/") + clip + ".wav")) << clip << " was never heard";
    EXPECT_GT(grind, 0.5f) << "the bit grinds while it cuts the patch";
    EXPECT_GT(load, 0.9f) << "sweeping works the engine hard";
    // Compares the engine clip with itself over the run: if its lowest pitch was 0.9, its highest
    // must be above 1.2.
    EXPECT_GT(busiestPitch, idlePitch + 0.3f);
    EXPECT_LE(mostVoices, AudioMixer::kDefaultMaxVoices);
    Audio::Reset();
    Content::SetRoot("content");
    Storage::Reset();
}

TEST(SoundSlice, TheConcreteStagePoursAudibly) {
    Log::SetQuiet(true);
    test::TempFolder data;
    LogCapture log;
    Audio::Reset();
    World world;
    // The scene index 0 is ignored here: a non-empty stage scene makes StartFirstLaunch add that
    // file to the build list and load it instead.
    ASSERT_TRUE(test::StartFirstLaunch(world, data.path(), test::ReadFile(EXCAVATOR_SOURCE_DIR "/content/demo/concrete_stage.txt"), 0, "demo/stages/concrete_stage.json"));
    auto& player = world.GetSystem<InputScriptPlayer>();
    float pour = 0;
    int pouringFrames = 0, emittingFrames = 0;
    for (int i = 0; i < 60 * 120 && !player.finished(); ++i) {
        world.Tick(1.0f / 60.0f);
        auto* nozzle = FindObjectOfType<FluidEmitter>();
        // Counts the frames in which concrete leaves the nozzle, as the yardstick for how long the
        // pour has to be heard.
        if (nozzle && nozzle->speed > 0.0f) ++emittingFrames;
        for (const VoiceState& v : Audio::mixer().voices())
            if (v.clip == "audio/concrete_pour.wav") {
                pour = std::max(pour, v.volume);
                ++pouringFrames;
            }
    }
    ASSERT_TRUE(player.finished());
    ASSERT_FALSE(player.failed()) << player.failure();
    EXPECT_GT(pour, 0.3f);
    // More than 300 frames, five seconds, of pouring is required first; without it the comparison
    // of sound with flow below would pass even if nothing had poured.
    EXPECT_GT(emittingFrames, 60 * 5) << "the script pours";
    // Heard for as long as concrete runs out (a few frames of fade either side aside).
    EXPECT_GE(pouringFrames, emittingFrames - 30) << "the pour is heard for as long as it runs";
    Audio::Reset();
    Content::SetRoot("content");
    Storage::Reset();
}

}  // namespace
