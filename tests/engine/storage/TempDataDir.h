/*
 * Gives each storage test its own data folder, with small helpers to read, write and look up files
 * in it directly, past the code under test. Test suites use it through an alias, which becomes the
 * suite's name and so part of the folder's name.
 */
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/Storage.h"

/// Points the data folder at a fresh temporary folder for one test and
/// removes it afterwards.
class TempDataDir : public ::testing::Test {
protected:
    // The pid and the test's name keep parallel runs apart, and clearing the folder first removes
    // leftovers from a run that ended early.
    void SetUp() override {
        eng::Log::SetQuiet(true);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("excavator-storage-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        eng::Storage::SetDataDir(dir.string());
    }
    void TearDown() override {
        // Storage lets go of the folder before it is deleted.
        eng::Storage::Reset();
        std::filesystem::remove_all(dir);
    }
    std::string PathOf(const std::string& name) const { return (dir / name).string(); }
    // A missing file gives an empty string, the same as an empty file; use Exists to tell them
    // apart.
    std::string Read(const std::string& name) const {
        std::ifstream in(PathOf(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Replaces the whole content and closes the file at the end of the statement, so the code
    // under test can read it at once. Missing folders are not created.
    void Write(const std::string& name, const std::string& content) const {
        std::ofstream(PathOf(name), std::ios::binary) << content;
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(dir / name); }

    std::filesystem::path dir;
};
