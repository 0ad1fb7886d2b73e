// The drilling slice from a first launch: boot, the first zone, the demo
// script's start tap, lever, lowering and sweeps, until the stage completes.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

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
#include "game/flow/StageManager.h"
#include "game/sites/DigArea.h"
#include "game/ui/FillBar.h"
#include "game/ui/UIManager.h"
#include "tests/engine/services/TempFolder.h"
#include "tests/game/slice/SliceStart.h"
#include "tests/support/TextFiles.h"

using namespace eng;
using test::JsonLines;
using test::ReadFile;

namespace {

TEST(DrillSlice, FirstLaunchDrillsThePatchAndCompletesTheStage) {
    Log::SetQuiet(true);
    test::TempFolder data;
    LogCapture log;
    World world;
    ASSERT_TRUE(test::StartFirstLaunch(world, data.path(), test::SliceScript()));
    auto& player = world.GetSystem<InputScriptPlayer>();

    // The pristine ground, read once the level scene is in.
    std::vector<float> pristine;
    Terrain* terrain = nullptr;
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 60 * 120 && !player.finished(); ++i) {
        world.Tick(dt);
        if (!terrain && SceneManager::activeSceneBuildIndex() == 1)
            if ((terrain = FindObjectOfType<Terrain>())) {
                const TerrainData& td = *terrain->terrainData;
                const float* h = td.heightsData();
                pristine.assign(h, h + td.heightmapResolution() * td.heightmapResolution());
            }
    }
    ASSERT_TRUE(player.finished());
    ASSERT_FALSE(player.failed()) << player.failure();

    // The stage closed, the success panel is up and the zone waits at its
    // next stage, whose truck has already taken over the bar.
    auto* ui = Corvane::Games::Managers::UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    EXPECT_FALSE(ui->fillBar->filled());
    EXPECT_EQ(StageManager::Instance()->CurrentIndex(), 1);
    EXPECT_FALSE(StageManager::Instance()->pastEnd());
    EXPECT_TRUE(GameObject::Find("HUD/FullscreenSuccess") != nullptr);
    EXPECT_TRUE(log.Contains("Analytics: level_completed, level 1"));

    PlayerPrefs::Save();
    world.Tick(dt);
    nlohmann::json prefs = nlohmann::json::parse(ReadFile(data.File("prefs.json")));
    EXPECT_EQ(prefs["Level"], 2);
    EXPECT_TRUE(prefs["SceneIndex"].is_null() || prefs["SceneIndex"] == 1) << "the zone is not over after its first stage";
    auto events = JsonLines(ReadFile(data.File("analytics.jsonl")));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["event"], "level_started");
    EXPECT_EQ(events[0]["level"], 1);
    EXPECT_EQ(events[1]["event"], "level_completed");
    EXPECT_EQ(events[1]["level"], 1);

    // The ground changed only in and around the marked patch.
    ASSERT_NE(terrain, nullptr);
    const TerrainData& td = *terrain->terrainData;
    const int res = td.heightmapResolution();
    const float* now = td.heightsData();
    ASSERT_EQ(static_cast<size_t>(res * res), pristine.size());
    const Vector3 origin = terrain->GetPosition(), size = td.size();
    auto* site = FindObjectOfType<DigArea>(true);  // hidden once its stage is done
    ASSERT_NE(site, nullptr);
    const Vector3 patch = site->transform()->position();
    int changed = 0;
    float farthest = 0;
    for (int z = 0; z < res; ++z)
        for (int x = 0; x < res; ++x) {
            if (now[z * res + x] == pristine[z * res + x]) continue;
            ++changed;
            Vector3 p{origin.x + size.x * x / (res - 1), 0, origin.z + size.z * z / (res - 1)};
            farthest = std::max(farthest, Vector3::Distance(p, {patch.x, 0, patch.z}));
        }
    EXPECT_GT(changed, 0);
    EXPECT_LT(farthest, 6.0f) << "digging reached " << farthest << " m from the patch centre";
}

}  // namespace
