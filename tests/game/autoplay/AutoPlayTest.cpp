// The autoplay bot plays the game from a first launch through real input.
#include "engine/storage/PlayerPrefs.h"
#include "game/flow/StageManager.h"
#include "tests/game/autoplay/AutoPlayRun.h"

using namespace eng;

namespace {

TEST_F(AutoPlayRun, PlaysTheFirstStageToTheEndAndCountsTheDay) {
    SceneManager::LoadScene(0);
    AutoPlayer::Install(120.0f);
    RunUntil([] { return !AutoPlayer::Rows().empty(); }, 150.0f);
    ASSERT_EQ(AutoPlayer::Rows().size(), 1u) << "no stage was played to its end";
    const AutoPlayer::Row& row = AutoPlayer::Rows().front();
    EXPECT_TRUE(row.finished);
    EXPECT_EQ(row.zone, 1);
    EXPECT_EQ(row.stage, 1);
    EXPECT_EQ(row.day, 1);
    EXPECT_EQ(row.kind, StageTypes::Drill);
    EXPECT_EQ(AutoPlayer::ExitCode(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Level", 1), 2) << "the finished stage counts as a day";
    EXPECT_NE(AutoPlayer::Table().find("Drill"), std::string::npos);
    // The bot acted only through the handles: the lever was flipped and the joystick moved the rig.
    EXPECT_TRUE(log.Contains("Drill True"));
}

TEST_F(AutoPlayRun, AStageThatRunsOutOfTimeEndsTheRunAndIsNamed) {
    SceneManager::LoadScene(0);
    AutoPlayer::Install(2.0f);
    RunUntil([] { return false; }, 60.0f);
    EXPECT_TRUE(world.quitRequested());
    EXPECT_EQ(AutoPlayer::ExitCode(), AutoPlayer::kExitStageStuck);
    ASSERT_EQ(AutoPlayer::Rows().size(), 1u);
    EXPECT_FALSE(AutoPlayer::Rows().front().finished);
    EXPECT_TRUE(log.Contains("stage 1 (Drill) did not finish within 2 s"));
    EXPECT_NE(AutoPlayer::Table().find("NOT FINISHED"), std::string::npos);
}

}  // namespace
