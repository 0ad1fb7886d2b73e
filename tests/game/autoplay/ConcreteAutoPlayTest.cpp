// The bot pours the concrete stage through the handles, both where it is the
// zone's first stage (Level5) and where a relaunch resumes the first zone at it
// (Level1 with the progress of its earlier stages saved), as --scene N does.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/data/Content.h"
#include "engine/data/DataProblem.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/fluid/FluidSolver.h"
#include "engine/services/Services.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Storage.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/flow/ProgressKeys.h"
#include "game/sites/ConcrateAreaManager.h"
#include "tests/support/SceneStages.h"
#include "tests/engine/services/TempFolder.h"
#include "tests/support/TextFiles.h"

using namespace eng;

namespace {

/// Place of the concrete stage in a level scene's stage list, read from the scene file.
int ConcreteStageIndex(const std::string& file) {
    auto json = nlohmann::json::parse(test::ReadFile(std::string(EXCAVATOR_SOURCE_DIR) + "/content/" + file));
    for (const auto& object : json["objects"])
        for (const auto& c : object.value("components", nlohmann::json::array()))
            if (c.value("type", "") == "StageManager") {
                const auto& kinds = c["fields"]["stageTypeses"];
                for (size_t i = 0; i < kinds.size(); ++i)
                    if (kinds[i] == "Concrate") return static_cast<int>(i);
            }
    return -1;
}

struct Case {
    const char* name;
    const char* scene;  ///< the scene's name
    const char* file;   ///< its file under the content folder
    int buildIndex;     ///< or -1 for a showcase added to the build list
    bool resumed;  ///< with the progress of the zone's earlier stages saved
};

TEST(ConcreteAutoPlay, TheBotPoursTheFormFullAndTheStageCountsAsADay) {
    const Case cases[] = {
        {"the concrete showcase, its only stage", "ConcreteStage", "demo/stages/concrete_stage.json", -1, false},
        {"first zone resumed at its concrete stage", "Level1", "scenes/Level1.json", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::SetQuiet(true);
        test::TempFolder data;
        Storage::SetDataDir(data.path());
        Content::SetRoot(std::string(EXCAVATOR_SOURCE_DIR) + "/content");
        Services::Configure({data.path(), ""});
        DataProblems problems;
        ASSERT_TRUE(ProjectSettings::Load(problems));
        ASSERT_TRUE(SceneManager::LoadBuildSettings(problems));
        AutoPlayer::ResetResults();
        const int stage = ConcreteStageIndex(c.file);
        ASSERT_GE(stage, 0) << c.scene << " has no concrete stage";
        const int day = c.resumed ? stage + 1 : 1;
        if (c.resumed) {
            // A relaunch mid-zone: the days before it were played and the zone resumes at the stage.
            PlayerPrefs::SetInt(ProgressKeys::Level, day);
            PlayerPrefs::SetInt(ProgressKeys::LoadedState, stage);
        }
        {
            LogCapture log;
            World world;
            SceneManager::LoadScene(c.buildIndex < 0 ? test::AddStageScene(c.file) : c.buildIndex);
            AutoPlayer::Install(120.0f);
            int most = 0;
            for (int i = 0; i < 60 * 200 && AutoPlayer::Rows().empty() && !world.quitRequested(); ++i) {
                world.Tick(1.0f / 60.0f);
                if (auto* solver = FindObjectOfType<FluidSolver>()) most = std::max(most, solver->simulation().count());
            }
            ASSERT_EQ(AutoPlayer::Rows().size(), 1u) << "the stage was not played to its end";
            const AutoPlayer::Row& row = AutoPlayer::Rows().front();
            EXPECT_EQ(row.kind, StageTypes::Concrate);
            EXPECT_EQ(row.scene, c.scene);
            EXPECT_EQ(row.stage, stage + 1);
            EXPECT_TRUE(row.finished) << AutoPlayer::Table();
            EXPECT_EQ(AutoPlayer::ExitCode(), 0);
            EXPECT_EQ(PlayerPrefs::GetInt(ProgressKeys::Level, 1), day + 1);
            // Filled by poured concrete, switched on through the lever.
            EXPECT_GT(most, 100);
            auto* area = FindObjectOfType<ConcrateAreaManager>(true);
            ASSERT_NE(area, nullptr);
            EXPECT_TRUE(area->running()) << "no concrete reached the form's floor";
            EXPECT_TRUE(log.Contains("Hand Coroutine Started"));
        }
        AutoPlayer::ResetResults();
        Storage::Reset();
    }
}

}  // namespace
