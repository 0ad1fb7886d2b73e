#pragma once
// A headless game from a fresh data folder with the real content, for the
// autoplay bot to play.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Content.h"
#include "engine/data/DataProblem.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/services/Services.h"
#include "engine/storage/Storage.h"
#include "game/autoplay/AutoPlayer.h"
#include "tests/engine/services/TempFolder.h"

class AutoPlayRun : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetQuiet(true);
        eng::Storage::SetDataDir(data.path());
        eng::Content::SetRoot(std::string(EXCAVATOR_SOURCE_DIR) + "/content");
        eng::Services::Configure({data.path(), ""});
        eng::DataProblems problems;
        ASSERT_TRUE(eng::ProjectSettings::Load(problems));
        ASSERT_TRUE(eng::SceneManager::LoadBuildSettings(problems));
        AutoPlayer::ResetResults();
    }
    void TearDown() override {
        AutoPlayer::ResetResults();
        eng::Storage::Reset();
    }
    /// Ticks until `done` or `seconds` of game time have passed.
    template <class Done>
    void RunUntil(Done done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done() && !world.quitRequested(); ++i) world.Tick(1.0f / 60.0f);
    }

    test::TempFolder data;
    eng::LogCapture log;
    eng::World world;
};
