// The lifting stages played by the committed demo scripts. The fourth zone
// from a fresh start: the crane claw carries its loads to their places, the
// success panel shows, the magnet carries the next stage's loads, and the
// third stage's, which ends the zone; a relaunch that resumes at the third
// stage finds every load of the first two where the player set it down. The first zone resumed at its magnet stage: three loads, and
// the zone goes on with its next stage.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/Content.h"
#include "engine/data/DataProblem.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Storage.h"
#include "game/flow/ProgressKeys.h"
#include "game/flow/StageManager.h"
#include "game/tools/MovableObject.h"
#include "game/tools/MovableObjectHandler.h"
#include "game/ui/UIManager.h"
#include "tests/engine/services/TempFolder.h"
#include "tests/support/SceneStages.h"
#include "tests/support/TextFiles.h"

using namespace eng;

namespace {

/// The crane and the two magnets in one showcase scene, laid out as lift_stage.txt expects.
constexpr const char* kLiftShowcase = "demo/stages/lift_stage.json";
constexpr float kDt = 1.0f / 60.0f;

struct Pose {
    std::string parent;
    Vector3 position;
};

/// Where every movable object of the scene is, by name.
std::map<std::string, Pose> Loads() {
    std::map<std::string, Pose> out;
    for (MovableObject* o : FindObjectsOfType<MovableObject>(true)) {
        Transform* p = o->transform()->parent();
        out[o->name()] = {p ? p->gameObject()->name() : "", o->transform()->position()};
    }
    return out;
}

MovableObjectHandler* Handler(const char* path) {
    GameObject* go = GameObject::Find(path);
    return go ? go->GetComponent<MovableObjectHandler>() : nullptr;
}

struct LiftZone : testing::Test {
    void SetUp() override {
        Log::SetQuiet(true);
        Storage::SetDataDir(data.path());
        Content::SetRoot(std::string(EXCAVATOR_SOURCE_DIR) + "/content");
        DataProblems problems;
        ASSERT_TRUE(ProjectSettings::Load(problems));
        ASSERT_TRUE(SceneManager::LoadBuildSettings(problems));
    }
    void TearDown() override { Content::SetRoot("content"); }

    /// A committed demo script's text.
    static std::string Script(const char* file) {
        return test::ReadFile(std::string(EXCAVATOR_SOURCE_DIR) + "/content/demo/" + file);
    }
    /// Loads build scene `index` (unless negative) and plays `text` to its end.
    void PlayScript(World& world, const std::string& text, int index) {
        if (index >= 0) SceneManager::LoadScene(index);
        InputScript script;
        std::vector<std::string> errors;
        ASSERT_TRUE(InputScript::Parse(text, "demo script", script, errors)) << errors.front();
        auto& player = world.GetSystem<InputScriptPlayer>();
        player.Play(std::move(script));
        for (int i = 0; i < 60 * 240 && !player.finished(); ++i) world.Tick(kDt);
        ASSERT_TRUE(player.finished());
        ASSERT_FALSE(player.failed()) << player.failure();
    }

    test::TempFolder data;
};

TEST_F(LiftZone, TheClawAndTheMagnetCarryEveryLoadToItsPlaceAndAResumeFindsThemThere) {
    const std::string text = Script("lift_stage.txt");
    const size_t third = text.find("# Third stage");
    ASSERT_NE(third, std::string::npos) << "the demo script has no third stage";
    std::map<std::string, Pose> carried;
    {
        LogCapture log;
        World world;
        ASSERT_NO_FATAL_FAILURE(PlayScript(world, text.substr(0, third), test::AddStageScene(kLiftShowcase)));

        // Both stages closed with the success panel, one level each.
        EXPECT_EQ(log.Count("Analytics: level_completed"), 2);
        EXPECT_TRUE(log.Contains("Crane: Grabbed object -> MovableObjectCraneBeam"));
        EXPECT_TRUE(log.Contains("Crane: Grabbed object -> MovableObjectMagnet2Block"));
        EXPECT_NE(GameObject::Find("HUD/FullscreenSuccess"), nullptr);
        ASSERT_NE(StageManager::Instance(), nullptr);
        EXPECT_EQ(StageManager::Instance()->CurrentIndex(), 2);

        // The claw's handler stays armed after its stage; the magnet's is released.
        MovableObjectHandler* crane = Handler("CraneSite/CraneHandler");
        MovableObjectHandler* magnet = Handler("Magnet2Site/Magnet2Handler");
        ASSERT_TRUE(crane && magnet);
        EXPECT_TRUE(crane->isSetupValue());
        EXPECT_FALSE(magnet->isSetupValue());
        EXPECT_EQ(crane->PlacedAreas().size(), 2u);
        EXPECT_EQ(magnet->PlacedAreas().size(), 2u);

        carried = Loads();
        for (const char* name : {"MovableObjectCranePipe", "MovableObjectCraneBeam", "MovableObjectMagnet2Crate",
                                 "MovableObjectMagnet2Block"}) {
            ASSERT_TRUE(carried.count(name)) << name;
            EXPECT_NE(carried[name].parent.find("Area"), std::string::npos) << name << " sits under " << carried[name].parent;
        }
        EXPECT_EQ(carried["MovableObjectMagnet3Pipe"].parent, "Magnet3Site") << "the next stage's loads are untouched";

        // The third stage ends the zone: no park, the next zone is due.
        ASSERT_NO_FATAL_FAILURE(PlayScript(world, text.substr(third), -1));
        EXPECT_EQ(log.Count("Analytics: level_completed"), 3);
        MovableObjectHandler* last = Handler("Magnet3Site/Magnet3Handler");
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->PlacedAreas().size(), 3u);
        EXPECT_TRUE(StageManager::Instance()->pastEnd());
        EXPECT_EQ(PlayerPrefs::GetInt(ProgressKeys::SceneIndex, 1), 2);
        PlayerPrefs::Save();
    }

    // Relaunch at the third stage, as the boot scene would after two days of
    // this zone: the save is the one written after the second (none follows the last).
    PlayerPrefs::SetInt(ProgressKeys::LoadedState, 2);
    World world;
    SceneManager::LoadScene(test::AddStageScene(kLiftShowcase));
    for (int i = 0; i < 30; ++i) world.Tick(kDt);
    ASSERT_NE(StageManager::Instance(), nullptr);
    ASSERT_EQ(StageManager::Instance()->CurrentIndex(), 2);
    std::map<std::string, Pose> resumed = Loads();
    for (const auto& [name, before] : carried) {
        const Pose& now = resumed[name];
        EXPECT_EQ(now.parent, before.parent) << name;
        EXPECT_LT(Vector3::Distance(now.position, before.position), 0.02f) << name;
    }
}

TEST_F(LiftZone, TheFirstZonesMagnetStagePlacesEveryLoadAndClosesWithTheSuccessPanel) {
    const int magnet = test::StageIndexIn("scenes/Level1.json", "Magnet");
    ASSERT_GE(magnet, 1);
    PlayerPrefs::SetInt(ProgressKeys::Level, magnet + 1);
    PlayerPrefs::SetInt(ProgressKeys::LoadedState, magnet);
    LogCapture log;
    World world;
    ASSERT_NO_FATAL_FAILURE(PlayScript(world, Script("magnet_stage.txt"), 1));
    EXPECT_EQ(log.Count("Analytics: level_completed"), 1);
    MovableObjectHandler* handler = Handler("LiftSite/LiftHandler");
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->PlacedAreas().size(), 3u);
    EXPECT_TRUE(handler->Objects().empty());
    EXPECT_FALSE(handler->isSetupValue()) << "the magnet stage's handler is released at its end";
    ASSERT_NE(StageManager::Instance(), nullptr);
    EXPECT_EQ(StageManager::Instance()->CurrentIndex(), magnet + 1) << "the zone goes on after its magnet stage";
    EXPECT_EQ(PlayerPrefs::GetInt(ProgressKeys::Level, 0), magnet + 2);
    EXPECT_NE(GameObject::Find("HUD/FullscreenSuccess"), nullptr);
}

}  // namespace
