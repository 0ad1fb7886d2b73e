#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Content.h"
#include "engine/data/DataProblem.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Storage.h"
#include "game/digger/Digger.h"
#include "game/digger/SimpleDiggerInput.h"

namespace test {

/// The first level scene as the game loads it, from a data folder of its own
/// (empty unless `prepare` fills it), played by input scripts.
struct LevelScene : testing::Test {
    static constexpr float kDt = 1.0f / 60.0f;

    /// Loads build scene `buildIndex` after `prepare` has run on the fresh data folder.
    void Load(int buildIndex = 1, const std::function<void()>& prepare = {}) {
        eng::Log::SetQuiet(true);
        // ctest runs cases side by side, each in its own process.
        static int made = 0;
        dataDir = (std::filesystem::temp_directory_path() /
                   ("excavator-level-" + std::to_string(::getpid()) + "-" + std::to_string(made++)))
                      .string();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        eng::Storage::SetDataDir(dataDir);
        if (prepare) prepare();
        eng::Content::SetRoot(std::string(EXCAVATOR_SOURCE_DIR) + "/content");
        eng::DataProblems problems;
        ASSERT_TRUE(eng::ProjectSettings::Load(problems));
        ASSERT_TRUE(eng::SceneManager::LoadBuildSettings(problems));
        auto load = eng::SceneManager::LoadScene(buildIndex);
        for (int i = 0; i < 600 && !load->isDone(); ++i) world.Tick(kDt);
        ASSERT_TRUE(load->isDone());
        world.Tick(kDt);
        digger = eng::FindObjectOfType<Digger>();
        ASSERT_NE(digger, nullptr);
        input = digger->GetComponent<SimpleDiggerInput>();
    }
    void TearDown() override {
        eng::Content::SetRoot("content");
        if (!dataDir.empty()) std::filesystem::remove_all(dataDir);
    }

    /// Plays a script to its end (or failure), calling `everyFrame` after each frame; true when it passed.
    bool Play(const std::string& text, const std::function<void()>& everyFrame = {}, int maxFrames = 6000) {
        eng::InputScript script;
        std::vector<std::string> errors;
        if (!eng::InputScript::Parse(text, "test script", script, errors)) {
            ADD_FAILURE() << errors.front();
            return false;
        }
        auto& player = world.GetSystem<eng::InputScriptPlayer>();
        player.Play(std::move(script));
        for (int i = 0; i < maxFrames && !player.finished(); ++i) {
            world.Tick(kDt);
            if (everyFrame) everyFrame();
        }
        EXPECT_TRUE(player.finished());
        EXPECT_FALSE(player.failed()) << player.failure();
        return player.finished() && !player.failed();
    }
    size_t IndexOf(const std::string& text) const {
        auto lines = log.messages();
        return static_cast<size_t>(std::find(lines.begin(), lines.end(), text) - lines.begin());
    }

    std::string dataDir;
    eng::World world;
    eng::LogCapture log;
    Digger* digger = nullptr;
    SimpleDiggerInput* input = nullptr;
};

}  // namespace test
