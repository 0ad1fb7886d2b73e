// The autoplay bot scoops the clay pits into the trucks through real input.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/data/Content.h"
#include "engine/data/DataProblem.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/services/Services.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Storage.h"
#include "game/autoplay/AutoPlayer.h"
#include "tests/support/SceneStages.h"
#include "tests/engine/services/TempFolder.h"
#include "tests/game/autoplay/FirstLaunch.h"

using namespace eng;

namespace {

class ScoopAutoPlay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(PrepareFirstLaunch(data.path()));
    }
    void TearDown() override {
        AutoPlayer::ResetResults();
        Storage::Reset();
    }
    /// Plays from build scene `scene` until `stages` rows are in the table (or the run ends).
    void Play(int scene, size_t stages) {
        SceneManager::LoadScene(scene);
        AutoPlayer::Install(120.0f);
        for (int i = 0; i < 300 * 60 && AutoPlayer::Rows().size() < stages && !world.quitRequested(); ++i) world.Tick(1.0f / 60.0f);
    }
    void ExpectFinished(const std::vector<StageTypes>& kinds) {
        ASSERT_EQ(AutoPlayer::Rows().size(), kinds.size()) << AutoPlayer::Table();
        for (size_t i = 0; i < kinds.size(); ++i) {
            const AutoPlayer::Row& row = AutoPlayer::Rows()[i];
            EXPECT_EQ(row.kind, kinds[i]) << AutoPlayer::Table();
            EXPECT_TRUE(row.finished) << AutoPlayer::Table();
        }
        EXPECT_EQ(AutoPlayer::ExitCode(), 0) << AutoPlayer::Table();
    }

    test::TempFolder data;
    LogCapture log;
    World world;
};

TEST_F(ScoopAutoPlay, DrillsThenScoopsTheFirstZonesPitIntoTheTruck) {
    Play(0, 2);
    ExpectFinished({StageTypes::Drill, StageTypes::Scoop});
    EXPECT_EQ(PlayerPrefs::GetInt("Level", 1), 3) << "both days count";
    // The bucket was curled shut and opened again through the lever.
    EXPECT_TRUE(log.Contains("Hand Coroutine Complated"));
}

TEST_F(ScoopAutoPlay, ScoopsTheScoop2ShowcasesPit) {
    Play(test::AddStageScene("demo/stages/scoop2_stage.json"), 1);
    ExpectFinished({StageTypes::Scoop2});
}

}  // namespace
