// The drilling slice heard rather than seen: from a first launch through the
// demo script's start tap, lever, lowering and sweeps to the success panel,
// the mixer is read every frame (no device: headless runs open none).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/data/Content.h"
#include "engine/data/DataProblem.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/services/Services.h"
#include "engine/storage/Storage.h"
#include "game/feedback/MachineSound.h"
#include "tests/engine/services/TempFolder.h"
#include "tests/support/TextFiles.h"

using namespace eng;

namespace {

std::string SliceScript() {
    std::string text = test::ReadFile(std::string(EXCAVATOR_SOURCE_DIR) + "/content/demo/drill_slice.txt");
    auto cut = text.find("# Continue");
    EXPECT_NE(cut, std::string::npos) << "the demo script has no continue step";
    return text.substr(0, cut) + "wait 1\nquit\n";
}

TEST(SoundSlice, TheFirstStageSoundsAsItIsPlayed) {
    Log::SetQuiet(true);
    test::TempFolder data;
    Storage::SetDataDir(data.path());
    LogCapture log;
    Audio::Reset();
    World world;
    Content::SetRoot(std::string(EXCAVATOR_SOURCE_DIR) + "/content");
    Services::Configure({data.path(), ""});
    DataProblems problems;
    ASSERT_TRUE(ProjectSettings::Load(problems));
    ASSERT_TRUE(SceneManager::LoadBuildSettings(problems));
    SceneManager::LoadScene(0);
    InputScript script;
    std::vector<std::string> errors;
    ASSERT_TRUE(InputScript::Parse(SliceScript(), "drill_slice.txt", script, errors)) << errors.front();
    auto& player = world.GetSystem<InputScriptPlayer>();
    player.Play(std::move(script));

    std::set<std::string> heard;
    float grind = 0, idlePitch = 10, busiestPitch = 0, load = 0;
    int mostVoices = 0;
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
    EXPECT_GT(busiestPitch, idlePitch + 0.3f);
    EXPECT_LE(mostVoices, AudioMixer::kDefaultMaxVoices);
    Audio::Reset();
    Content::SetRoot("content");
    Storage::Reset();
}

}  // namespace
