// The first level scene as the game loads it, played by input scripts: the
// start tap, a lever drag that switches the tool, joystick drags that lift and
// lower the hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/data/Content.h"
#include "engine/data/DataProblem.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Storage.h"
#include "RigFixture.h"

using namespace eng;

namespace {

constexpr const char* kLeverKnob = "\"CameraRig/Main Camera/Handles/LeverConsole/Lever/LeverPivot/LeverKnob\"";
constexpr const char* kJoyKnob = "\"CameraRig/Main Camera/Handles/JoystickConsole/Joystick/JoyStickPivot/JoyKnob\"";

struct LevelInputScriptTest : testing::Test {
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        Log::SetQuiet(true);
        dataDir = (std::filesystem::temp_directory_path() / "digger-level-script").string();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        Storage::SetDataDir(dataDir);
        Content::SetRoot(std::string(EXCAVATOR_SOURCE_DIR) + "/content");
        DataProblems problems;
        ASSERT_TRUE(ProjectSettings::Load(problems));
        ASSERT_TRUE(SceneManager::LoadBuildSettings(problems));
        auto load = SceneManager::LoadScene(1);
        for (int i = 0; i < 600 && !load->isDone(); ++i) world.Tick(kDt);
        ASSERT_TRUE(load->isDone());
        world.Tick(kDt);
        digger = FindObjectOfType<Digger>();
        ASSERT_NE(digger, nullptr);
        input = digger->GetComponent<SimpleDiggerInput>();
    }
    void TearDown() override {
        Content::SetRoot("content");
        std::filesystem::remove_all(dataDir);
    }

    /// Plays a script to its end (or failure) and returns whether it passed.
    bool Play(const std::string& text) {
        InputScript script;
        std::vector<std::string> errors;
        if (!InputScript::Parse(text, "test script", script, errors)) {
            ADD_FAILURE() << errors.front();
            return false;
        }
        auto& player = world.GetSystem<InputScriptPlayer>();
        player.Play(std::move(script));
        for (int i = 0; i < 3000 && !player.finished(); ++i) world.Tick(kDt);
        EXPECT_TRUE(player.finished());
        EXPECT_FALSE(player.failed()) << player.failure();
        return player.finished() && !player.failed();
    }
    size_t IndexOf(const std::string& text) const {
        auto lines = log.messages();
        return static_cast<size_t>(std::find(lines.begin(), lines.end(), text) - lines.begin());
    }

    std::string dataDir;
    World world;
    LogCapture log;
    Digger* digger = nullptr;
    SimpleDiggerInput* input = nullptr;
};

TEST_F(LevelInputScriptTest, StartTapLeverFlipAndJoystickLift) {
    EXPECT_FALSE(input->IsActive);
    EXPECT_EQ(digger->Hand()->SelectedHand()->name(), "Drill");  // the first stage's tool
    ASSERT_TRUE(Play("wait frames 2\n"
                     "tap HUD/FullscreenButton\n"
                     "wait 2.5\n"));
    EXPECT_TRUE(input->IsActive);  // the start tap switched joystick motion on

    // The lever knob sits near the bottom left of the view: drag it up and let go.
    ASSERT_TRUE(Play(std::string("down ") + kLeverKnob + "\n" +
                     "move 95 200\nmove 95 230\nmove 95 260\n"
                     "up\n"
                     "wait log \"Hand Coroutine Started\" 1\n"
                     "wait log \"Hand Coroutine Complated\" 1\n"));
    EXPECT_LT(IndexOf("Hand Coroutine Started"), IndexOf("Hand Coroutine Complated"));
    EXPECT_TRUE(input->shaftValues.leverState);

    Hand* hand = digger->Hand();
    float before = hand->GetLerpedYValue();
    ASSERT_TRUE(Play(std::string("down ") + kJoyKnob + "\n" + "move 1130 420\nwait 0.3\nup\nwait 1\n"));
    float raised = hand->GetLerpedYValue();
    EXPECT_LT(raised, before - 0.1f);  // forward lifts the hand
    ASSERT_TRUE(Play(std::string("down ") + kJoyKnob + "\n" + "move 1130 20\nwait 4\nup\nwait 1\n"));
    float lowered = hand->GetLerpedYValue();
    // Back lowers it until the drill meets the ground (its probe refuses going
    // further down) or the minimum limit, and never past the limits.
    EXPECT_GT(lowered, raised + 0.1f);
    EXPECT_LE(lowered, 1.0f + 1e-4f);
    float z = hand->transform()->localPosition().z;
    EXPECT_GE(z, hand->minimumLocalYArmTransform->localPosition().z - 1e-4f);
    EXPECT_LE(z, hand->maximumLocalYArmTransform->localPosition().z + 1e-4f);
}

}  // namespace
