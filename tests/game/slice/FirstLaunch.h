#pragma once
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
#include "tests/engine/services/TempFolder.h"

namespace test {

/// A first launch of the game: an empty data folder of its own, the game's
/// content, the boot scene requested. Steps nothing; the test drives `world`.
struct FirstLaunch {
    FirstLaunch() {
        eng::Log::SetQuiet(true);
        eng::Storage::SetDataDir(data.path());
        eng::Content::SetRoot(std::string(EXCAVATOR_SOURCE_DIR) + "/content");
        eng::Services::Configure({data.path(), ""});
        eng::DataProblems problems;
        loaded = eng::ProjectSettings::Load(problems) && eng::SceneManager::LoadBuildSettings(problems);
        EXPECT_TRUE(loaded);
        eng::SceneManager::LoadScene(0);
    }
    ~FirstLaunch() { eng::Content::SetRoot("content"); }

    TempFolder data;
    eng::LogCapture log;
    eng::World world;
    bool loaded = false;
};

}  // namespace test
