// The yard as the game loads it from its scene file, played by input: the
// start tap, the on-screen sticks shown, lumps tipped into a hole raise the
// ground under it, the last hole offers the chest and the take button opens it.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Content.h"
#include "engine/data/DataProblem.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainData.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Joystick.h"
#include "game/sites/ChestManager.h"
#include "game/sites/FillArea.h"
#include "game/sites/FillAreaManager.h"
#include "game/sites/TriggerTarget.h"
#include "game/terrain/DeformableTerrain.h"
#include "game/terrain/SingleDeformer.h"
#include "game/digger/FullButton.h"
#include "game/digger/JoyStickVertical.h"
#include "game/digger/UIDiggerInputController.h"
#include "game/terrain/Deformer.h"
#include "game/tools/CollactableRock.h"
#include "game/tools/Scoop.h"
#include "game/ui/FillBar.h"

using namespace eng;

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct YardSceneTest : testing::Test {
    void SetUp() override {
        Log::SetQuiet(true);
        dataDir = (std::filesystem::temp_directory_path() / "yard-scene-test").string();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        Storage::SetDataDir(dataDir);
        Content::SetRoot(std::string(EXCAVATOR_SOURCE_DIR) + "/content");
        DataProblems problems;
        ASSERT_TRUE(ProjectSettings::Load(problems));
        ASSERT_TRUE(SceneManager::LoadBuildSettings(problems));
        auto load = SceneManager::LoadSceneFile("scenes/Yard.json");
        for (int i = 0; i < 600 && !load->isDone(); ++i) world.Tick(kDt);
        ASSERT_TRUE(load->isDone());
        world.Tick(kDt);
    }
    void TearDown() override {
        Content::SetRoot("content");
        std::filesystem::remove_all(dataDir);
    }
    bool Play(const std::string& text) {
        InputScript script;
        std::vector<std::string> errors;
        if (!InputScript::Parse(text, "yard script", script, errors)) {
            ADD_FAILURE() << errors.front();
            return false;
        }
        auto& player = world.GetSystem<InputScriptPlayer>();
        player.Play(std::move(script));
        for (int i = 0; i < 3000 && !player.finished(); ++i) world.Tick(kDt);
        EXPECT_FALSE(player.failed()) << player.failure();
        return player.finished() && !player.failed();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(kDt);
    }
    /// Drops `n` fresh lumps through a hole's trigger volume, as lumps tipped from the bucket arrive.
    static void Tip(FillArea* hole, int n) {
        TriggerTarget* relay = hole->GetComponentInChildren<TriggerTarget>();
        std::vector<CollactableRock*> lumps = FindObjectsOfType<CollactableRock>(false);
        int given = 0;
        for (CollactableRock* lump : lumps) {
            if (given == n) break;
            if (lump->isDrop) continue;
            lump->transform()->SetPosition(hole->transform()->position() + Vector3(0, 0.4f, 0));
            relay->OnTriggerEnter(lump->GetComponent<Collider>());
            ++given;
        }
        ASSERT_EQ(given, n) << "the pile ran out of lumps";
    }

    std::string dataDir;
    World world;
};

TEST_F(YardSceneTest, HolesFillTheGroundRisesAndTheChestIsTaken) {
    std::vector<FillArea*> holes = FindObjectsOfType<FillArea>(false);
    ASSERT_GE(holes.size(), 2u);
    ASSERT_NE(FillAreaManager::Instance(), nullptr);
    ASSERT_TRUE(Play("wait frames 2\n"
                     "tap HUD/FullscreenButton\n"
                     "wait 1\n"));
    auto* circle = FindObjectOfType<Joystick>(true);
    ASSERT_NE(circle, nullptr);
    EXPECT_TRUE(circle->gameObject()->activeInHierarchy()) << "the sticks are shown once the yard runs";

    auto data = DeformableTerrain::DataOf(DeformableTerrain::Find());
    ASSERT_TRUE(data);
    Vector3 local = holes[0]->transform()->position() - DeformableTerrain::Find()->transform()->position();
    int cx = static_cast<int>(local.x / data->size().x * (data->heightmapResolution() - 1) + 0.5f);
    int cz = static_cast<int>(local.z / data->size().z * (data->heightmapResolution() - 1) + 0.5f);
    float before = data->GetNormalizedHeight(cx, cz);

    for (FillArea* hole : holes) {
        while (!hole->IsComplate()) {
            Tip(hole, 4);
            Frames(6);
        }
        EXPECT_TRUE(hole->Bar()->filled());
    }
    Frames(10);
    EXPECT_GT(data->GetNormalizedHeight(cx, cz), before + 0.005f) << "the filled hole's floor rose";
    EXPECT_LE(data->GetNormalizedHeight(cx, cz), SingleDeformer::kLowLevel + 1e-3f) << "never above the yard's level";
    EXPECT_FALSE(circle->gameObject()->activeSelf()) << "the last hole hides the sticks";

    Frames(60 * 4);  // the view turns to the overview, then the chest flies in
    ChestManager* chests = ChestManager::Instance();
    ASSERT_NE(chests, nullptr);
    ASSERT_NE(chests->LastChest(), nullptr);
    ASSERT_TRUE(Play("tap YardCanvas/ChestPrompt/Take\n"
                     "wait 1\n"));
    EXPECT_NE(chests->LastCoin(), nullptr);
}

TEST_F(YardSceneTest, TheStatusLightIsRedWhileTheLoadIsFullUntilTheBucketTipsIt) {
    auto* controller = FindObjectOfType<UIDiggerInputController>(false);
    Scoop* scoop = FindObjectOfType<Scoop>(false);
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(scoop, nullptr);
    FullButton* light = controller->ThreeDVerticalJoystick->FullButton();
    ASSERT_NE(light, nullptr);
    ASSERT_TRUE(Play("wait frames 2\ntap HUD/FullscreenButton\nwait 1\n"));
    EXPECT_EQ(light->CurrentMode(), FullButton::ButtonMode::Empty);

    for (int i = 0; i < 60 * 3; ++i) {  // three seconds of digging: not full yet
        scoop->GetDeformer()->OnDeform.Raise();
        Frames(1);
    }
    EXPECT_EQ(light->CurrentMode(), FullButton::ButtonMode::Empty) << scoop->clayAmount();
    for (int i = 0; i < 70; ++i) {
        scoop->GetDeformer()->OnDeform.Raise();
        Frames(1);
    }
    EXPECT_EQ(light->CurrentMode(), FullButton::ButtonMode::FullCantMove) << "a full load";

    const std::string lever = "\"CameraRig/Main Camera/Handles/LeverConsole/Lever/LeverPivot/LeverKnob\"";
    ASSERT_TRUE(Play("down " + lever + "\nmove 95 200\nmove 95 230\nmove 95 260\nup\nwait 1.5\n"));
    EXPECT_EQ(light->CurrentMode(), FullButton::ButtonMode::FullCantMove) << "still carried";
    ASSERT_TRUE(Play("down " + lever + "\nmove 95 140\nmove 95 110\nmove 95 80\nup\nwait 1.5\n"));
    EXPECT_EQ(light->CurrentMode(), FullButton::ButtonMode::Empty) << "tipped out: the bucket digs again";
    EXPECT_FLOAT_EQ(scoop->clayAmount(), 0.0f);
}

}  // namespace
