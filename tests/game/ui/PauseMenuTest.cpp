// The pause menu and the settings panel as the game loads them (the HUD's
// pause prefab beside the digger and its handles), used by pressing their
// buttons by name as a player's taps would.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Content.h"
#include "engine/data/Template.h"
#include "engine/input/InputSystem.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SaveFile.h"
#include "engine/storage/Settings.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Text.h"
#include "game/digger/HandleSelector.h"
#include "game/digger/HandlesLayout.h"
#include "game/digger/SimpleDiggerInput.h"
#include "game/flow/GamePause.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/SettingControl.h"
#include "tests/engine/services/TempFolder.h"
#include "tests/game/digger/ContentRig.h"

using namespace eng;

namespace {

// Runs the pause menu in a world of its own, with its data in a temporary folder. Pause, audio,
// preferences, content root and storage are global and outlive a test, so SetUp gives them a known
// start and TearDown puts them back.
struct PauseMenuTest : testing::Test {
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        Log::SetQuiet(true);
        // Comes before Launch, so that whatever the menu and the digger load or write uses the
        // temporary folder.
        Storage::SetDataDir(data.path());
        PlayerPrefs::DeleteAll();
        Content::SetRoot(std::string(EXCAVATOR_SOURCE_DIR) + "/content");
        Audio::Reset();
        Launch();
    }
    void TearDown() override {
        // A test may end while paused; the pause is global, so the next test would otherwise begin
        // with time standing still.
        GamePause::Resume();
        Audio::Reset();
        PlayerPrefs::DeleteAll();
        Content::SetRoot("content");
        Storage::Reset();
    }
    /// The digger, its handles under the main camera and the pause menu, as a level scene has them.
    void Launch() {
        // The rig itself is gone when Launch returns. The pointers copied from it stay in use,
        // because the objects live on in the world.
        test::ContentRig rig;
        menuGo = Template("prefabs/PauseMenu.json").Instantiate();
        ASSERT_TRUE(rig.digger && menuGo);
        digger = rig.digger;
        input = rig.input;
        handles = rig.handles;
        menu = menuGo->GetComponent<PauseMenu>();
        // Gives the new objects one frame to start up before the input is switched on.
        Frame();
        input->SetActive(true);  // what the start tap does
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.Tick(kDt);
    }
    // Calls the button directly instead of tapping a screen position, so it has to check that a
    // player could see it. A failed ASSERT leaves only this helper, not the test that called it.
    // The frame at the end lets the effects of the press show.
    void Press(const char* button) {
        Button* b = menu->button(button);
        ASSERT_NE(b, nullptr) << button;
        ASSERT_TRUE(b->gameObject()->activeInHierarchy()) << button << " is not on screen";
        b->Press();
        Frame();
    }
    // A name that is not found is recorded as a failure and returned as null, which Tap checks
    // before going on.
    SettingControl* Row(const char* name) {
        for (SettingControl* c : menuGo->GetComponentsInChildren<SettingControl>(true))
            if (c->name() == name) return c;
        ADD_FAILURE() << "no row " << name;
        return nullptr;
    }
    /// Presses a row's "Minus" or "Plus" `times` times.
    void Tap(const char* row, const char* which, int times = 1) {
        SettingControl* r = Row(row);
        ASSERT_NE(r, nullptr);
        Button* b = r->transform()->Find(which)->gameObject()->GetComponent<Button>();
        // All presses fall within one frame, so each step has to build on the value left by the
        // one before.
        for (int i = 0; i < times; ++i) b->Press();
        Frame();
    }
    std::string Shown(const char* row) { return Row(row)->valueText()->text; }
    // Press and release get a frame each, so a second call with the same key counts as a new
    // press.
    void Key(const char* name) {
        world.GetSystem<InputSystem>().Queue(InputEvent::Key(name, true));
        Frame();
        world.GetSystem<InputSystem>().Queue(InputEvent::Key(name, false));
        Frame();
    }
    // Grows when the driver gets a negative x from the stick; both tests that move the arm rely on
    // this.
    float HandHeight() const { return digger->Hand()->GetLerpedYValue(); }

    // Members are destroyed in reverse order, so the folder outlives the world and everything in
    // it.
    test::TempFolder data;
    World world;
    // Exists before SetUp runs, so it also catches what loading the prefabs logs.
    LogCapture log;
    Digger* digger = nullptr;
    SimpleDiggerInput* input = nullptr;
    GameObject* handles = nullptr;
    GameObject* menuGo = nullptr;
    PauseMenu* menu = nullptr;
};

TEST_F(PauseMenuTest, PauseFreezesGameTimeAndTheHandlesUntilResumed) {
    // Covers the messages from SetUp: the digger and the menu must load without a single error.
    for (const LogEntry& e : log.entries()) EXPECT_NE(e.level, LogLevel::Error) << e.message;
    EXPECT_FALSE(menu->pausePanel()->activeSelf());
    auto* selector = handles->GetComponent<HandleSelector>();

    Press("PauseButton");
    EXPECT_TRUE(GamePause::IsPaused());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(menu->pausePanel()->activeSelf());
    EXPECT_FALSE(menu->button("PauseButton")->gameObject()->activeSelf());
    EXPECT_FALSE(selector->enabled()) << "no new grip on a handle while paused";

    float time = Time::time(), height = HandHeight(), lift = input->shaftValues.liftValue;
    // Half a second of frames with the stick pushed fully, which would move the arm if the pause
    // let anything through.
    for (int i = 0; i < 30; ++i) {
        input->OnCircleJoystickMove({1, 1});
        Frame();
    }
    // Exact comparison works here: at a time scale of 0 a frame adds nothing, so not even rounding
    // can change these values.
    EXPECT_EQ(Time::time(), time);
    EXPECT_EQ(HandHeight(), height);
    EXPECT_EQ(input->shaftValues.liftValue, lift) << "the driver ignores the stick";

    Press("ResumeButton");
    EXPECT_FALSE(GamePause::IsPaused());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(selector->enabled());
    EXPECT_FALSE(menu->pausePanel()->activeSelf());
    for (int i = 0; i < 10; ++i) {
        input->OnCircleJoystickMove({-1, 0});
        Frame();
    }
    EXPECT_GT(HandHeight(), height) << "the stick moves the arm again";
    EXPECT_GT(Time::time(), time);
}

TEST_F(PauseMenuTest, EscapePausesAndStepsBackOnePanelAtATime) {
    Key("escape");
    EXPECT_TRUE(GamePause::IsPaused());
    Press("SettingsButton");
    Press("ResetButton");
    EXPECT_TRUE(menu->confirmPanel()->activeSelf());
    // Three panels are open now: pause, settings and the question. Each key press closes only the
    // top one, so the third press resumes the game.
    Key("escape");
    EXPECT_FALSE(menu->confirmPanel()->activeSelf());
    EXPECT_TRUE(menu->settingsPanel()->activeSelf());
    Key("escape");
    EXPECT_FALSE(menu->settingsPanel()->activeSelf());
    EXPECT_TRUE(menu->pausePanel()->activeSelf());
    Key("escape");
    EXPECT_FALSE(GamePause::IsPaused());
    EXPECT_FALSE(menu->pausePanel()->activeSelf());
}

TEST_F(PauseMenuTest, SettingRowsStepWithinTheirRangeAndSwitchesFlip) {
    Press("PauseButton");
    Press("SettingsButton");
    // The cases run in order and build on each other. Effects goes from 100% down three steps of
    // 10 to 70%, then ten steps up stop at 100%. Sensitivity climbs from 1.0 by 4 x 0.1 to 1.4,
    // then thirty steps down stop at 0.5.
    struct Case {
        const char* row;
        const char* button;
        int taps;
        const char* shows;
    } cases[] = {
        {"Effects", "Minus", 3, "70%"},       {"Effects", "Plus", 10, "100%"}, {"Master", "Minus", 20, "0%"},
        {"Sensitivity", "Plus", 4, "1.4x"},   {"Sensitivity", "Minus", 30, "0.5x"}, {"Mute", "Plus", 1, "ON"},
        {"Mute", "Minus", 1, "OFF"},          {"InvertLift", "Plus", 1, "ON"}, {"RenderScale", "Minus", 2, "80%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << " " << c.button << " x" << c.taps);
        Tap(c.row, c.button, c.taps);
        EXPECT_EQ(Shown(c.row), c.shows);
    }
    // The fallback of -1 lies outside the range of every row, and the fallbacks of the two
    // switches are the opposite of what is expected, so a value that was never stored cannot pass.
    EXPECT_FLOAT_EQ(Settings::GetFloat("audio", "effects", -1), 1.0f);
    EXPECT_FLOAT_EQ(Settings::GetFloat("audio", "master", -1), 0.0f);
    EXPECT_FLOAT_EQ(Settings::GetFloat("controls", "sensitivity", -1), 0.5f);
    EXPECT_FALSE(Settings::GetBool("audio", "mute", true));
    EXPECT_TRUE(Settings::GetBool("controls", "invertLift", false));
    EXPECT_FLOAT_EQ(Settings::GetFloat("graphics", "renderScale", -1), 0.8f);
    // Written at the end of the frame, atomically, as JSON.
    EXPECT_NE(data.Read("settings.json").find("\"renderScale\""), std::string::npos);
}

TEST_F(PauseMenuTest, SettingsSurviveARelaunchAndTakeEffect) {
    Press("PauseButton");
    Press("SettingsButton");
    // From the defaults this gives Machine 100 - 4 x 10 = 60% and Sensitivity 1.0 + 10 x 0.1 =
    // 2.0, the values looked for after the relaunch.
    Tap("Machine", "Minus", 4);
    Tap("Sensitivity", "Plus", 10);
    Tap("LeftHanded", "Plus");
    Tap("InvertLift", "Plus");
    Press("BackButton");
    Press("ResumeButton");

    // A relaunch: everything made again, the settings read back from the file.
    world.DestroyImmediate(menuGo);
    // Going to another folder and back makes the settings load from the file again, so the rows
    // below show what was saved and not what was still in memory.
    Storage::SetDataDir(data.File("elsewhere"));
    Storage::SetDataDir(data.path());
    Launch();
    Press("PauseButton");
    Press("SettingsButton");
    EXPECT_EQ(Shown("Machine"), "60%");
    EXPECT_EQ(Shown("Sensitivity"), "2.0x");
    EXPECT_EQ(Shown("LeftHanded"), "ON");
    EXPECT_EQ(Shown("InvertLift"), "ON");

    EXPECT_FLOAT_EQ(Audio::mixer().busVolume(AudioBus::Machine), 0.6f);
    HandlesLayout* layout = handles->GetComponent<HandlesLayout>();
    EXPECT_TRUE(layout->swapped());
    EXPECT_GT(handles->transform()->Find("LeverConsole")->localPosition().x, 0.0f) << "the lever stands on the right";
    EXPECT_LT(handles->transform()->Find("JoystickConsole")->localPosition().x, 0.0f);
    // Through the driver: twice as fast, and forward lowers.
    Vector2 v = SimpleDiggerInput::AdjustedJoystick({0.3f, 0.2f});
    // At sensitivity 2.0 the 0.3 becomes 0.6, and InvertLift turns its sign; y is only scaled, 0.2
    // x 2 = 0.4.
    EXPECT_FLOAT_EQ(v.x, -0.6f);
    EXPECT_FLOAT_EQ(v.y, 0.4f);
    // The game has to run again first, because the driver ignores the stick while paused.
    Press("BackButton");
    Press("ResumeButton");
    float height = HandHeight();
    for (int i = 0; i < 10; ++i) {
        input->OnCircleJoystickMove({0.1f, 0});  // inside the dead zone at 1x, not at 2x
        Frame();
    }
    EXPECT_GT(HandHeight(), height) << "inverted: a forward push lowers the hand";
}

TEST_F(PauseMenuTest, ADamagedSettingsFileIsKeptAsBadAndTheRowsShowDefaults) {
    // The text breaks off in the middle of an object, so it is not valid JSON. The 0.4 in it must
    // not be used: Master is expected at its default of 100%.
    data.Write("settings.json", "{\"audio\": {\"master\": 0.4,");
    // Leaves the folder and returns, so that the damaged file is read in place of the settings
    // already loaded.
    Storage::SetDataDir(data.File("elsewhere"));
    Storage::SetDataDir(data.path());
    Press("PauseButton");
    Press("SettingsButton");
    EXPECT_EQ(Shown("Master"), "100%");
    EXPECT_EQ(Shown("Mute"), "OFF");
    EXPECT_EQ(Shown("Sensitivity"), "1.0x");
    EXPECT_TRUE(std::filesystem::exists(data.File("settings.json.bad")));
    EXPECT_TRUE(log.Contains("settings.json.bad"));
    // The next change writes a sound file again.
    Tap("Master", "Minus");
    EXPECT_EQ(Shown("Master"), "90%");
    EXPECT_NE(data.Read("settings.json").find("0.9"), std::string::npos);
}

TEST_F(PauseMenuTest, ResetAsksFirstAndOnlyYesForgetsTheProgress) {
    PlayerPrefs::SetInt("Level", 13);
    PlayerPrefs::SetInt("SceneIndex", 3);
    PlayerPrefs::SetString("CurrentLevelSet", "142536");
    PlayerPrefs::SetInt("LoadedState", 2);
    // Differs from the fallback of 1 used in the last check, so reading 0.5 there proves that the
    // setting was kept.
    Settings::SetFloat("audio", "master", 0.5f);
    ASSERT_TRUE(SaveFile::Save("TerrainHeightMap", 1, "terrainHeightFile.vkf"));
    // Without a file name this goes to the default save file, the one FileExists() looks for when
    // called with no argument.
    ASSERT_TRUE(SaveFile::Save("mySaveObjectses", 1));

    Press("PauseButton");
    Press("SettingsButton");
    Press("ResetButton");
    EXPECT_TRUE(menu->confirmPanel()->activeSelf());
    // The fallback is 1, so a lost key would read as 1 and not as 13.
    EXPECT_EQ(PlayerPrefs::GetInt("Level", 1), 13) << "nothing is lost before the answer";
    Press("NoButton");
    EXPECT_FALSE(menu->confirmPanel()->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("Level", 1), 13);
    EXPECT_TRUE(SaveFile::FileExists("terrainHeightFile.vkf"));

    Press("ResetButton");
    Press("YesButton");
    // All four keys must be gone, not merely set back, so the next start finds no progress at all.
    for (const char* key : {"Level", "SceneIndex", "LoadedState", "CurrentLevelSet"}) EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
    EXPECT_FALSE(SaveFile::FileExists("terrainHeightFile.vkf"));
    EXPECT_FALSE(SaveFile::FileExists());
    EXPECT_FLOAT_EQ(Settings::GetFloat("audio", "master", 1), 0.5f) << "the settings are not progress";
    // Answering yes also ends the pause and lets time run again, without a press on ResumeButton.
    EXPECT_FALSE(GamePause::IsPaused());
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
