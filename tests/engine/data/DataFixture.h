#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "TestComponents.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Content.h"
#include "engine/data/SceneManager.h"

namespace datatest {
/// Ticks until the operation is done (at most `frames` frames), giving a reader thread real time.
inline void RunUntilDone(eng::World& world, const std::shared_ptr<eng::AsyncOperation>& op, int frames = 500) {
    for (int i = 0; i < frames && !op->isDone(); ++i) {
        world.Tick(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
}  // namespace datatest

/// A world with the fixture content folder as content root and its build list loaded.
class FixtureContent : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetQuiet(true);
        world = std::make_unique<eng::World>();
        eng::Content::SetRoot(std::string(EXCAVATOR_SOURCE_DIR) + "/tests/engine/data/fixtures");
        eng::DataProblems problems;
        ASSERT_TRUE(eng::SceneManager::LoadBuildSettings(problems));
        datatest::Tracker::Calls().clear();
    }
    void TearDown() override {
        world.reset();
        eng::SceneManager::SetBuildList({});
    }
    void RunUntilDone(const std::shared_ptr<eng::AsyncOperation>& op) { datatest::RunUntilDone(*world, op); }
    std::unique_ptr<eng::World> world;
};

/// A world with a fresh temporary content folder that tests write files into.
class TempContent : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetQuiet(true);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = std::filesystem::temp_directory_path() /
               ("excavator-content-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        eng::Content::SetRoot(root.string());
        world = std::make_unique<eng::World>();
    }
    void TearDown() override {
        world.reset();
        eng::SceneManager::SetBuildList({});
        eng::Content::SetRoot("content");
        std::filesystem::remove_all(root);
    }
    void Write(const std::string& name, const std::string& text) const {
        std::filesystem::create_directories((root / name).parent_path());
        std::ofstream(root / name, std::ios::binary) << text;
    }
    /// Writes `text` as the only build scene, loads it and returns the log lines of the load.
    std::vector<std::string> LoadSceneText(const std::string& text) {
        Write("scenes/Test.json", text);
        eng::SceneManager::SetBuildList({"scenes/Test.json"});
        eng::LogCapture log;
        eng::SceneManager::LoadScene(0);
        world->Tick(1.0f / 60);
        std::vector<std::string> errors;
        for (auto& e : log.entries())
            if (e.level == eng::LogLevel::Error) errors.push_back(e.message);
        return errors;
    }
    std::filesystem::path root;
    std::unique_ptr<eng::World> world;
};
