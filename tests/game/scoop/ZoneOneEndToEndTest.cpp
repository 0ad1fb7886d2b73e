// The first zone from a first launch through real input: the committed demo
// script drills the patch, continues through the tool change and scoops the
// clay pit into the truck until the bar is full. A relaunch from the data
// folder as it stood after the first day resumes at the scooping stage with
// the dug ground restored.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/data/Content.h"
#include "engine/data/DataProblem.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainData.h"
#include "engine/services/Services.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Storage.h"
#include "game/digger/Digger.h"
#include "game/digger/Hand.h"
#include "game/flow/StageManager.h"
#include "game/sites/Container.h"
#include "game/tools/Scoop.h"
#include "tests/support/SceneStages.h"
#include "tests/engine/services/TempFolder.h"
#include "tests/support/TextFiles.h"

using namespace eng;
using test::ReadFile;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr const char* kHeightsFile = "terrainHeightFile.vkf";

/// The committed zone script up to the continue tap after the last day, then quit.
std::string ZoneScript() {
    std::string text = ReadFile(std::string(EXCAVATOR_SOURCE_DIR) + "/content/demo/zone1.txt");
    auto cut = text.find("# Continue: the rig parks the bucket");
    EXPECT_NE(cut, std::string::npos) << "the zone script has no final continue step";
    return text.substr(0, cut) + "quit\n";
}

struct Launch {
    World world;
    /// Starts at the boot scene, or straight at a level scene as --scene does.
    /// Or in a stage showcase scene added to the build list, when `stageScene` names one.
    explicit Launch(const std::string& dataDir, int buildIndex = 0, const std::string& stageScene = "") {
        Services::Reset();  // a fresh process: the analytics client starts and delivers its values anew
        Storage::SetDataDir(dataDir);
        Content::SetRoot(std::string(EXCAVATOR_SOURCE_DIR) + "/content");
        Services::Configure({dataDir, ""});
        DataProblems problems;
        EXPECT_TRUE(ProjectSettings::Load(problems));
        EXPECT_TRUE(SceneManager::LoadBuildSettings(problems));
        index = stageScene.empty() ? buildIndex : test::AddStageScene(stageScene);
        SceneManager::LoadScene(index);
    }
    int index = 0;  ///< build index of the first scene
    Hand* RigHand() const {
        auto* digger = FindObjectOfType<Digger>();
        return digger ? digger->Hand() : nullptr;
    }
};

std::vector<float> Heights() {
    Terrain* terrain = FindObjectOfType<Terrain>();
    if (!terrain) return {};
    const TerrainData& td = *terrain->terrainData;
    const float* h = td.heightsData();
    return {h, h + td.heightmapResolution() * td.heightmapResolution()};
}

int Differences(const std::vector<float>& a, const std::vector<float>& b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += std::fabs(a[i] - b[i]) > 1e-5f;
    return n;
}

TEST(ZoneOne, DrillThenScoopFromAFirstLaunchAndAResumeAtTheSecondDay) {
    Log::SetQuiet(true);
    test::TempFolder data;
    test::TempFolder afterFirstDay;
    std::vector<float> pristine, dugAfterFirstDay;
    int slotWhileDrilling = -1;
    {
        Launch game(data.path());
        LogCapture log;
        InputScript script;
        std::vector<std::string> errors;
        ASSERT_TRUE(InputScript::Parse(ZoneScript(), "zone1.txt", script, errors)) << errors.front();
        auto& player = game.world.GetSystem<InputScriptPlayer>();
        player.Play(std::move(script));
        bool snapshot = false;
        // The tool change as it is seen: the hand parks at the pick-up point,
        // then the shaft turns to the scooping day's angle.
        float nearestPark = 1e9f, nearestScoopAngle = 1e9f;
        for (int i = 0; i < 60 * 300 && !player.finished(); ++i) {
            game.world.Tick(kDt);
            if (pristine.empty() && SceneManager::activeSceneBuildIndex() == 1) pristine = Heights();
            if (slotWhileDrilling < 0 && log.Contains("Drill True") && game.RigHand())
                slotWhileDrilling = game.RigHand()->selectedHandIndex;
            auto* digger = FindObjectOfType<Digger>();
            if (digger && digger->PickUpPoint() && log.Contains("level_completed, level 1") && !log.Contains("SCoop Resettes"))
                nearestPark = std::min(nearestPark, Vector3::Distance(digger->Hand()->transform()->position(),
                                                                      digger->PickUpPoint()->position()));
            if (digger && log.Contains("SCoop Resettes") && !log.Contains("level_completed, level 2")) {
                float z = digger->MainShaft()->transform()->localEulerAngles().z;
                nearestScoopAngle = std::min(nearestScoopAngle, std::fabs(z - 333.0f));
            }
            // The first day is saved: keep the data folder as a relaunch would find it.
            if (!snapshot && std::filesystem::exists(data.File(kHeightsFile))) {
                snapshot = true;
                PlayerPrefs::Save();
                dugAfterFirstDay = Heights();
                std::filesystem::copy(data.path(), afterFirstDay.path(),
                                      std::filesystem::copy_options::recursive |
                                          std::filesystem::copy_options::overwrite_existing);
                nlohmann::json prefs = nlohmann::json::parse(ReadFile(data.File("prefs.json")));
                EXPECT_EQ(prefs["Level"], 2) << "the first day is recorded before its save";
            }
        }
        ASSERT_TRUE(player.finished());
        ASSERT_FALSE(player.failed()) << player.failure();
        ASSERT_TRUE(snapshot) << "the terrain was never saved after the first day";

        // The tool change: drill in hand for the first day, the bucket after the continue.
        EXPECT_EQ(slotWhileDrilling, 0);
        ASSERT_NE(game.RigHand(), nullptr);
        EXPECT_EQ(game.RigHand()->selectedHandIndex, 1);
        EXPECT_NE(dynamic_cast<Scoop*>(game.RigHand()->SelectedHand()), nullptr);
        EXPECT_TRUE(log.Contains("SCoop Resettes"));
        EXPECT_LT(nearestPark, 0.05f) << "the drill was parked at the pick-up point";
        EXPECT_LT(nearestScoopAngle, 0.5f) << "the mount turned the shaft to the pit, at -27 degrees";

        // The second day closed on a full bar with clay in the truck; the zone goes on.
        EXPECT_TRUE(log.Contains("Capacity "));
        EXPECT_TRUE(log.Contains("Analytics: level_completed, level 1"));
        EXPECT_TRUE(log.Contains("Analytics: level_completed, level 2"));
        EXPECT_EQ(StageManager::Instance()->CurrentIndex(), 2);
        auto* truck = FindObjectOfType<Container>();
        ASSERT_NE(truck, nullptr);
        EXPECT_GT(truck->CurrentRock(), 10);
        EXPECT_TRUE(GameObject::Find("HUD/FullscreenSuccess") != nullptr);
        // The pit's measuring part is hidden with the day; its trough stays in the scene.
        GameObject* pit = GameObject::Find("ScoopSite/ClayPit");
        ASSERT_NE(pit, nullptr);
        EXPECT_TRUE(pit->activeInHierarchy());
        EXPECT_FALSE(pit->transform()->Find("Area")->gameObject()->activeSelf());
        PlayerPrefs::Save();
        nlohmann::json prefs = nlohmann::json::parse(ReadFile(data.File("prefs.json")));
        EXPECT_EQ(prefs["Level"], 3);
        EXPECT_FALSE(prefs.contains("SceneIndex")) << "more days follow in this zone";
        EXPECT_GT(Differences(pristine, dugAfterFirstDay), 0);
    }

    // Relaunch with the data folder of the end of the first day.
    LogCapture relaunchLog;
    Launch again(afterFirstDay.path());
    // The scene file is read on a worker in real time, which headless frames outrun by far.
    for (int i = 0; i < 2000000 && !StageManager::Instance(); ++i) again.world.Tick(kDt);
    for (int i = 0; i < 10; ++i) again.world.Tick(kDt);
    if (!StageManager::Instance())
        for (const LogEntry& e : relaunchLog.entries()) ADD_FAILURE() << e.message;
    ASSERT_NE(StageManager::Instance(), nullptr) << "the first zone never loaded";
    nlohmann::json prefs = nlohmann::json::parse(ReadFile(afterFirstDay.File("prefs.json")));
    EXPECT_EQ(prefs["LoadedState"], 1);
    EXPECT_EQ(StageManager::Instance()->CurrentIndex(), 1) << "resumes at the scooping day";
    ASSERT_NE(again.RigHand(), nullptr);
    EXPECT_EQ(again.RigHand()->selectedHandIndex, 1);
    EXPECT_EQ(Differences(Heights(), dugAfterFirstDay), 0) << "the dug ground is restored";
}

}  // namespace

namespace {

/// The zone script's loads, for a day that starts with the bucket over the drill patch.
std::string LoadsFromThePatch(int buildIndex) {
    std::string text = ReadFile(std::string(EXCAVATOR_SOURCE_DIR) + "/content/demo/zone1.txt");
    auto from = text.find("# Load 1"), to = text.find("# The bar is full");
    EXPECT_TRUE(from != std::string::npos && to != std::string::npos);
    return "wait log \"(build index " + std::to_string(buildIndex) +
           ") loaded\" 600\nwait frames 2\ntap HUD/FullscreenButton\nwait 2.5\n"
           "down \"CameraRig/Main Camera/Handles/JoystickConsole/Joystick/JoyStickPivot/JoyKnob\"\n"
           "move 1290 240\nwait 2.13\nup\nwait 0.5\n" +
           text.substr(from, to - from) + "wait log \"Analytics: level_completed\" 20\nquit\n";
}

TEST(Scoop2Stage, ItsDayFillsItsOwnTruck) {
    Log::SetQuiet(true);
    test::TempFolder data;
    Launch game(data.path(), 0, "demo/stages/scoop2_stage.json");
    InputScript script;
    std::vector<std::string> errors;
    ASSERT_TRUE(InputScript::Parse(LoadsFromThePatch(game.index), "scoop2 loads", script, errors)) << errors.front();
    auto& player = game.world.GetSystem<InputScriptPlayer>();
    player.Play(std::move(script));
    for (int i = 0; i < 2000000 && !player.finished(); ++i) game.world.Tick(kDt);
    ASSERT_FALSE(player.failed()) << player.failure();
    ASSERT_EQ(SceneManager::activeSceneBuildIndex(), game.index);
    ASSERT_NE(StageManager::Instance(), nullptr);
    EXPECT_EQ(StageManager::Instance()->Stages(), (std::vector<StageTypes>{StageTypes::Scoop2}));
    EXPECT_EQ(game.RigHand()->selectedHandIndex, 1);
    auto* truck = FindObjectOfType<Container>();
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(truck->capacityValue(), 40);
    EXPECT_GT(truck->CurrentRock(), 10);
    EXPECT_TRUE(StageManager::Instance()->pastEnd());
}

}  // namespace
