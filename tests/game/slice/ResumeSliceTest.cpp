// A relaunch resumes a zone at its next stage on the restored terrain; that
// stage starts from there and waits for the player, whatever the stages before
// it left behind (here: a zone of two drilling stages on one patch).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/data/Content.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainData.h"
#include "engine/services/Services.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SaveFile.h"
#include "engine/storage/Storage.h"
#include "game/flow/StageManager.h"
#include "game/sites/DigArea.h"
#include "game/terrain/SceneSaver.h"
#include "game/ui/FillBar.h"
#include "game/ui/UIManager.h"
#include "tests/engine/services/TempFolder.h"
#include "tests/support/TextFiles.h"

using namespace eng;

namespace {

constexpr float kDt = 1.0f / 60.0f;

/// Boots the content in a fresh world until the level scene runs (the load is
/// parsed on another thread, so this waits in real time), then runs `frames`
/// more frames without input.
void Boot(World& world, const std::string& data, int frames, const std::function<void()>& each = {}) {
    Services::Reset();  // a relaunch starts its services afresh
    Services::Configure({data, ""});
    DataProblems problems;
    ASSERT_TRUE(ProjectSettings::Load(problems));
    ASSERT_TRUE(SceneManager::LoadBuildSettings(problems));
    SceneManager::LoadScene(0);
    for (int i = 0; i < 60 * 60 && !(SceneManager::activeSceneBuildIndex() == 1 && StageManager::Instance()); ++i) {
        world.Tick(kDt);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_NE(StageManager::Instance(), nullptr) << "the level scene did not load";
    for (int i = 0; i < frames; ++i) {
        world.Tick(kDt);
        if (each) each();
    }
}

TEST(ResumeSlice, AResumedStageDoesNotFinishByItselfOnTheRestoredCraters) {
    Log::SetQuiet(true);
    test::TempFolder content, data;
    std::filesystem::copy(std::string(EXCAVATOR_SOURCE_DIR) + "/content", content.path(), std::filesystem::copy_options::recursive);
    // The first zone with two drilling stages on its one patch.
    const std::string levelFile = content.File("scenes/Level1.json");
    nlohmann::ordered_json level = nlohmann::ordered_json::parse(test::ReadFile(levelFile));
    bool found = false;
    for (auto& o : level["objects"])
        if (o.contains("components"))
            for (auto& c : o["components"])
            if (c["type"] == "StageManager") c["fields"]["stageTypeses"] = {"Drill", "Drill"}, found = true;
    ASSERT_TRUE(found);
    std::ofstream(levelFile) << level.dump(2);
    Content::SetRoot(content.path());
    Storage::SetDataDir(data.path());
    // The first stage is done: "Level" 2 of zone 1, the same scene set.
    PlayerPrefs::SetInt("Level", 2);
    PlayerPrefs::SetInt("SceneIndex", 1);
    PlayerPrefs::SetString("CurrentLevelSet", "142536");

    // First visit: read where the probes are and save the ground with most of the patch dug away.
    {
        World world;
        Boot(world, data.path(), 60 * 4);
        auto* terrain = FindObjectOfType<Terrain>();
        auto* site = FindObjectOfType<DigArea>(true);
        ASSERT_TRUE(terrain && site);
        const TerrainData& td = *terrain->terrainData;
        const int res = td.heightmapResolution();
        std::vector<Vector3> probes;
        for (Transform* group : site->transform()->Find("Raycasters")->children())
            for (Transform* p : group->children()) probes.push_back(p->position());
        ASSERT_EQ(probes.size(), 13u);
        probes.resize(10);  // 10 of 13 cleared: exactly enough to fill the bar
        FloatGrid grid(res, res);
        const Vector3 origin = terrain->GetPosition(), size = td.size();
        const float reach = 2.0f * size.x / (res - 1);
        for (int z = 0; z < res; ++z)
            for (int x = 0; x < res; ++x) {
                Vector3 at{origin.x + size.x * x / (res - 1), 0, origin.z + size.z * z / (res - 1)};
                bool dug = false;
                for (const Vector3& p : probes) dug |= Vector3::Distance(at, {p.x, 0, p.z}) < reach;
                grid.at(z, x) = dug ? 0.0f : td.heightsData()[z * res + x];
            }
        ASSERT_TRUE(SaveFile::Save(SceneSaver::kHeightsKey, grid, SceneSaver::kHeightsFile));
        ASSERT_TRUE(SaveFile::Save(SceneSaver::kObjectsKey, std::vector<MySaveObjects>{}));
    }

    // The relaunch: 15 seconds without a touch.
    World world;
    LogCapture log;
    bool completed = false;
    Boot(world, data.path(), 60 * 15, [&] {
        auto* ui = Corvane::Games::Managers::UIManager::Instance();
        completed |= ui && ui->fillBar && ui->fillBar->filled();
    });
    ASSERT_NE(StageManager::Instance(), nullptr);
    EXPECT_EQ(StageManager::Instance()->CurrentIndex(), 1);
    EXPECT_FALSE(completed) << "the bar filled with no input";
    EXPECT_FALSE(log.Contains("level_completed"));
}

}  // namespace
