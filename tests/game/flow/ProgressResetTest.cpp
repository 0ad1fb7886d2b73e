// Starting over from the settings, and restarting the zone from the pause
// menu: both go through the game manager's usual load.
#include <map>
#include <optional>

#include "engine/core/Time.h"
#include "engine/data/Template.h"
#include "engine/storage/SaveFile.h"
#include "engine/ui/Button.h"
#include "game/flow/GameManager.h"
#include "game/flow/GamePause.h"
#include "game/flow/ProgressReset.h"
#include "game/flow/RestartScene.h"
#include "game/ui/PauseMenu.h"
#include "tests/game/flow/GameFixture.h"

using namespace eng;
using Corvane::Games::Managers::GameManager;

namespace {

// Joined in order, the entries read "142536", the string the tests below store as CurrentLevelSet,
// so a stored set counts as unchanged until it is deleted.
const std::vector<int> kRemoteDefaults{1, 4, 2, 5, 3, 6};

// A missing key is held as nullopt, so two snapshots differ when a key is absent in one and stored
// as an empty value in the other.
struct Snapshot {
    std::map<std::string, std::optional<std::string>> prefs;
    int scene = -1;
    bool operator==(const Snapshot&) const = default;
};

class ProgressResetTest : public test::GameFixture {
protected:
    GameManager* Manager() {
        auto* game = GameObject::Create("GameManager")->AddComponent<GameManager>();
        game->SceneSet = kRemoteDefaults;
        return game;
    }
    // Waits for the load to end, because the active scene changes some frames after the
    // preferences are written. Keys that exist are read both as text and as a number, so the loop
    // need not know which type a key holds.
    Snapshot Take(GameManager* game) {
        EXPECT_TRUE(FramesUntil([&] { return !game->isLoading(); }));
        Snapshot s;
        for (const char* key : {"Level", "SceneIndex", "LoadedState", "CurrentLevelSet"})
            s.prefs[key] = PlayerPrefs::HasKey(key) ? std::optional(PlayerPrefs::GetString(key, "") + "/" +
                                                                    std::to_string(PlayerPrefs::GetInt(key, -99)))
                                                    : std::nullopt;
        s.scene = SceneManager::activeSceneBuildIndex();
        return s;
    }
    // Runs even when an ASSERT ends a test while the game is paused, so the pause is lifted before
    // the base fixture tears down.
    void TearDown() override {
        GamePause::Resume();
        test::GameFixture::TearDown();
    }
};

TEST_F(ProgressResetTest, AResetPlaysOnAsAFirstLaunchDoes) {
    // What a first launch leaves behind.
    GameManager* game = Manager();
    game->LoadCurrentLevelScene();
    Snapshot firstLaunch = Take(game);
    EXPECT_EQ(firstLaunch.scene, 1);

    // Deep in the third zone, with a stage save, paused in the settings.
    PlayerPrefs::SetInt("Level", 13);
    // With five levels to a zone, zone 3 holds levels 11 to 15, so level 13 is its third stage and
    // the reset has a mid-zone position to wipe.
    PlayerPrefs::SetInt("SceneIndex", 3);
    PlayerPrefs::SetString("CurrentLevelSet", "142536");
    ASSERT_TRUE(SaveFile::Save("TerrainHeightMap", 2, "terrainHeightFile.vkf"));
    // Without a file name the save goes to the default file, the one the bare FileExists() looks
    // for below.
    ASSERT_TRUE(SaveFile::Save("mySaveObjectses", 2));
    GamePause::Pause();
    // Drops the lines of the first launch, which logs the same "New Set Loaded".
    log.Clear();

    ASSERT_TRUE(ProgressReset::ResetAndReload());
    EXPECT_TRUE(log.Contains("New Set Loaded")) << "the absent set reads as the designer default, so the zone starts over";
    EXPECT_FALSE(GamePause::IsPaused());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // A default of -1 tells a key that was written again from one that is merely missing.
    EXPECT_EQ(PlayerPrefs::GetInt("Level", -1), 1);
    Snapshot afterReset = Take(game);
    EXPECT_EQ(afterReset, firstLaunch);
    EXPECT_FALSE(SaveFile::FileExists("terrainHeightFile.vkf"));
    EXPECT_FALSE(SaveFile::FileExists());
    EXPECT_EQ(PlayerPrefs::GetInt("LoadedState", -1), 0) << "no stage save is looked for";
}

TEST_F(ProgressResetTest, WithoutAGameManagerTheResetStillForgetsAndSaysWhyNothingLoads) {
    PlayerPrefs::SetInt("Level", 4);
    // The false result speaks of the load alone: the stored level is gone all the same.
    EXPECT_FALSE(ProgressReset::ResetAndReload());
    EXPECT_FALSE(PlayerPrefs::HasKey("Level"));
    EXPECT_TRUE(log.Contains("no GameManager"));
}

TEST_F(ProgressResetTest, RestartZoneResumesAndReloadsThroughTheRestartButton) {
    PlayerPrefs::SetInt("Level", 8);
    PlayerPrefs::SetInt("SceneIndex", 2);
    PlayerPrefs::SetString("CurrentLevelSet", "142536");
    GameManager* game = Manager();
    Content::SetRoot(EXCAVATOR_SOURCE_DIR "/content");
    GameObject* menuGo = Template("prefabs/PauseMenu.json").Instantiate();
    // The menu comes from the game's own content, while the scene the restart loads has to come
    // from the fixtures, so the root is switched back first.
    Content::SetRoot(EXCAVATOR_SOURCE_DIR "/tests/game/flow/fixtures");
    // The restart button is read again after the scene change, so the menu must outlive the scene
    // it was made in.
    DontDestroyOnLoad(menuGo);
    auto* menu = menuGo->GetComponent<PauseMenu>();
    Frames(1);

    menu->button("PauseButton")->Press();
    ASSERT_TRUE(GamePause::IsPaused());
    Frames(1);  // the panel's buttons start on the frame it shows
    Button* restart = menu->button("RestartButton");
    ASSERT_NE(restart->GetComponent<RestartScene>(), nullptr);
    log.Clear();
    restart->Press();
    EXPECT_FALSE(GamePause::IsPaused());
    EXPECT_TRUE(log.Contains("Old Set Loaded"));
    // Level 8 lies inside zone 2 (6 to 10) but is not its first stage, which gives state 2; the
    // second entry of the set leads to build index 4.
    EXPECT_EQ(PlayerPrefs::GetInt("LoadedState", -1), 2) << "the zone resumes where it was left";
    EXPECT_TRUE(FramesUntil([&] { return !game->isLoading(); }));
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), 4);
    EXPECT_TRUE(restart->GetComponent<RestartScene>()->loaded());
}

}  // namespace
