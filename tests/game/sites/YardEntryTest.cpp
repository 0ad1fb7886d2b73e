// The yard opened from a zone's start screen and left again, by taps on the
// widgets: the build list (which the zone rotation counts) never changes, and
// BACK resumes the zone where the player was, progress and saved ground intact.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Content.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainData.h"
#include "engine/services/Services.h"
#include "engine/storage/FloatGrid.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SaveFile.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"
#include "game/flow/StageManager.h"
#include "game/terrain/SceneSaver.h"
#include "game/ui/YardButton.h"
#include "tests/engine/services/TempFolder.h"

using namespace eng;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr const char* kYardLoaded = "Scene 'Yard' (scenes/Yard.json, not in the build list) loaded";

class YardEntry : public testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        Storage::SetDataDir(data.path());
        Content::SetRoot(std::string(EXCAVATOR_SOURCE_DIR) + "/content");
        Services::Reset();
        Services::Configure({data.path(), ""});
        DataProblems problems;
        ASSERT_TRUE(ProjectSettings::Load(problems));
        ASSERT_TRUE(SceneManager::LoadBuildSettings(problems));
        buildList = SceneManager::buildList();
    }
    void TearDown() override {
        Services::Reset();
        Storage::Reset();
        Content::SetRoot("content");
    }
    /// Boots until the zone's level scene runs.
    void Boot() {
        SceneManager::LoadScene(0);
        ASSERT_TRUE(FramesUntil([] { return StageManager::Instance() != nullptr; })) << "the level scene did not load";
        for (int i = 0; i < 3; ++i) world.Tick(kDt);
    }
    /// Plays `text` to its end; scene files are read on a worker, so each frame also gives it real time.
    void Play(const std::string& text) {
        InputScript script;
        std::vector<std::string> errors;
        ASSERT_TRUE(InputScript::Parse(text, "yard entry", script, errors)) << errors.front();
        auto& player = world.GetSystem<InputScriptPlayer>();
        player.Play(std::move(script));
        ASSERT_TRUE(FramesUntil([&] { return player.finished(); }));
        EXPECT_FALSE(player.failed()) << player.failure();
    }
    bool FramesUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 6000 && !done(); ++i) {
            world.Tick(kDt);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    struct Progress {
        int level, zone, loadedState;
        std::string set;
        bool operator==(const Progress&) const = default;
    };
    static Progress Prefs() {
        return {PlayerPrefs::GetInt("Level", -1), PlayerPrefs::GetInt("SceneIndex", -1),
                PlayerPrefs::GetInt("LoadedState", -1), PlayerPrefs::GetString("CurrentLevelSet", "")};
    }
    std::string Analytics() const { return data.Read("analytics.jsonl"); }

    test::TempFolder data;
    World world;
    std::vector<std::string> buildList;
};

// Mid-zone: the third stage of zone 1 on ground saved with a dent in it.
TEST_F(YardEntry, FromTheStartScreenToTheYardAndBackToTheSameStage) {
    PlayerPrefs::SetInt("Level", 3);
    PlayerPrefs::SetInt("SceneIndex", 1);
    PlayerPrefs::SetString("CurrentLevelSet", "142536");
    Boot();
    ASSERT_EQ(StageManager::Instance()->CurrentIndex(), 2);
    const Progress before = Prefs();
    ASSERT_EQ(before, (Progress{3, 1, 2, "142536"}));

    // The ground as the zone saved it, with a dent the return must bring back.
    const TerrainData* td = FindObjectOfType<Terrain>()->terrainData.get();
    const int res = td->heightmapResolution();
    FloatGrid saved(res, res);
    for (int z = 0; z < res; ++z)
        for (int x = 0; x < res; ++x) saved.at(z, x) = td->heightsData()[z * res + x];
    const int mid = res / 2;
    saved.at(mid, mid) = 0.0f;
    ASSERT_TRUE(SaveFile::Save(SceneSaver::kHeightsKey, saved, SceneSaver::kHeightsFile));
    ASSERT_TRUE(SaveFile::Save(SceneSaver::kObjectsKey, std::vector<MySaveObjects>{}));
    const std::string savedBytes = data.Read(SceneSaver::kHeightsFile);

    Play(std::string("tap HUD/YardButton\n") + "wait log \"" + kYardLoaded + "\" 30\nwait frames 2\n");
    EXPECT_EQ(SceneManager::activeScene()->name(), "Yard");
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), -1);
    EXPECT_EQ(SceneManager::buildList(), buildList) << "the yard stays out of the zone rotation";
    EXPECT_EQ(StageManager::Instance(), nullptr);
    YardButton* offered = FindObjectOfType<YardButton>(true);
    ASSERT_NE(offered, nullptr) << "the yard carries the same HUD";
    EXPECT_FALSE(offered->gameObject()->activeSelf()) << "the yard does not offer itself";

    // The yard's own start tap, some play, then BACK.
    Play(
        "tap HUD/FullscreenButton\nwait frames 30\ntap YardCanvas/BackButton\nwait log \"(build index 1) loaded\" "
        "30\nwait frames 2\n");
    ASSERT_NE(StageManager::Instance(), nullptr);
    EXPECT_EQ(StageManager::Instance()->CurrentIndex(), 2) << "back at the stage the player left";
    EXPECT_EQ(Prefs(), before);
    EXPECT_EQ(SceneManager::buildList(), buildList);
    const TerrainData* back = FindObjectOfType<Terrain>()->terrainData.get();
    EXPECT_FLOAT_EQ(back->heightsData()[mid * res + mid], 0.0f) << "the zone's saved ground came back";
    EXPECT_EQ(data.Read(SceneSaver::kHeightsFile), savedBytes) << "the yard wrote no save";
    EXPECT_EQ(Analytics(), "") << "neither the YARD tap nor the yard's start tap is a level start";
    YardButton* again = FindObjectOfType<YardButton>(true);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->gameObject()->activeInHierarchy()) << "the start screen offers the yard again";
}

TEST_F(YardEntry, TheStartTapHidesTheYardButton) {
    Boot();
    YardButton* button = FindObjectOfType<YardButton>(true);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->gameObject()->activeInHierarchy());
    Play("tap HUD/FullscreenButton\nwait frames 2\n");
    EXPECT_FALSE(button->gameObject()->activeSelf());
    EXPECT_NE(Analytics().find("level_started"), std::string::npos);
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), 1);
}

// Opened from the command line there is no GameManager: BACK goes through the
// boot scene. The pause panel owns the screen while it shows.
TEST_F(YardEntry, BackHidesWhilePausedAndAsksOnce) {
    SceneManager::LoadSceneFile("scenes/Yard.json");
    Play(std::string("wait log \"") + kYardLoaded + "\" 30\nwait frames 2\ntap HUD/FullscreenButton\nwait frames 2\n");
    GameObject* back = GameObject::Find("YardCanvas/BackButton");
    ASSERT_NE(back, nullptr);
    Play("tap HUD/PauseMenu/PauseButton\nwait frames 2\n");
    EXPECT_FALSE(back->activeSelf());
    Play("tap HUD/PauseMenu/PausePanel/ResumeButton\nwait frames 2\n");
    EXPECT_TRUE(back->activeSelf());

    // Two clicks before the boot scene arrives.
    LogCapture log;
    auto* button = back->GetComponent<Button>();
    button->Press();
    button->Press();
    Play("wait log \"(build index 1) loaded\" 30\n");
    EXPECT_EQ(log.Count("Back to the zones"), 1);
    EXPECT_TRUE(log.Contains("Scene 'Boot' (build index 0) loaded"));
    EXPECT_EQ(SceneManager::buildList(), buildList);
}

// The pause panel's restart in the yard starts the yard again, not a zone.
TEST_F(YardEntry, RestartInTheYardStartsTheYardAgain) {
    SceneManager::LoadSceneFile("scenes/Yard.json");
    Play(std::string("wait log \"") + kYardLoaded + "\" 30\nwait frames 2\ntap HUD/FullscreenButton\nwait frames 2\n");
    LogCapture log;
    Play("tap HUD/PauseMenu/PauseButton\nwait frames 2\ntap HUD/PauseMenu/PausePanel/RestartButton\n"
         "wait log \"" + std::string(kYardLoaded) + "\" 30\nwait frames 2\n");
    EXPECT_EQ(log.Count(kYardLoaded), 1);
    EXPECT_FALSE(log.Contains("(build index"));
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), -1);
    EXPECT_EQ(SceneManager::buildList(), buildList);
}

}  // namespace
