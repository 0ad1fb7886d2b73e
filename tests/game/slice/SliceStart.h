#pragma once
#include "tests/support/SceneStages.h"
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/data/Content.h"
#include "engine/data/DataProblem.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/services/Services.h"
#include "engine/storage/Storage.h"
#include "tests/support/TextFiles.h"

namespace test {

/// The committed drilling demo script up to its continue tap, then `tail`.
inline std::string SliceScript(const std::string& tail = "quit\n") {
    std::string text = ReadFile(std::string(EXCAVATOR_SOURCE_DIR) + "/content/demo/drill_slice.txt");
    auto cut = text.find("# Continue");
    EXPECT_NE(cut, std::string::npos) << "the demo script has no continue step";
    return text.substr(0, cut) + tail;
}

/// A first launch of the real game in `world`: data in `dataDir`, the real
/// content, the boot scene (or build scene `scene`) loading and `scriptText`
/// playing. False (with a test failure) when the content or the script cannot be read.
/// `scene` is a build index, or `stageScene` a stage showcase file added to the build list.
inline bool StartFirstLaunch(eng::World& world, const std::string& dataDir, const std::string& scriptText, int scene = 0,
                             const std::string& stageScene = "") {
    eng::Storage::SetDataDir(dataDir);
    eng::Content::SetRoot(std::string(EXCAVATOR_SOURCE_DIR) + "/content");
    eng::Services::Configure({dataDir, ""});
    eng::DataProblems problems;
    if (!eng::ProjectSettings::Load(problems) || !eng::SceneManager::LoadBuildSettings(problems)) {
        ADD_FAILURE() << "the project settings or build list did not load";
        return false;
    }
    eng::SceneManager::LoadScene(stageScene.empty() ? scene : AddStageScene(stageScene));
    eng::InputScript script;
    std::vector<std::string> errors;
    if (!eng::InputScript::Parse(scriptText, "drill_slice.txt", script, errors)) {
        ADD_FAILURE() << errors.front();
        return false;
    }
    world.GetSystem<eng::InputScriptPlayer>().Play(std::move(script));
    return true;
}

}  // namespace test
