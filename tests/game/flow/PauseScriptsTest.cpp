// The committed pause and settings scripts, played by the real program over
// the real content from a first launch, as a player would play them.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "tests/engine/services/TempFolder.h"
#include "tests/support/TextFiles.h"

namespace {

// One script from the demo folder and what must hold after it; check gets the data folder the
// program wrote and the text of its log.
struct ScriptCase {
    const char* name;
    const char* script;
    std::function<void(const test::TempFolder& data, const std::string& log)> check;
};

void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

// Looks through the analytics file, one JSON object per line, for the completion of the given
// level.
bool Completed(const test::TempFolder& data, int level) {
    for (auto& e : test::JsonLines(data.Read("analytics.jsonl")))
        if (e["event"] == "level_completed" && e["level"] == level) return true;
    return false;
}

const ScriptCase kScripts[] = {
    {"PauseAndSettings", "pause_settings.txt",
     [](const test::TempFolder& data, const std::string& log) {
         nlohmann::json s = nlohmann::json::parse(data.Read("settings.json"));
         EXPECT_EQ(s["audio"]["effects"], 0.8);
         EXPECT_EQ(s["controls"]["leftHanded"], true);
         EXPECT_LT(log.find("Game paused"), log.find("Game resumed"));
     }},
    {"PauseWhileDrilling", "pause_while_drilling.txt",
     [](const test::TempFolder& data, const std::string& log) {
         EXPECT_NE(log.find("Game resumed"), std::string::npos);
         EXPECT_TRUE(Completed(data, 1)) << "the stage still completes after the pause";
     }},
    {"ResetProgress", "reset_progress.txt",
     [](const test::TempFolder& data, const std::string& log) {
         // Level 1 must have been completed first; only then does a stored level of 1 show that
         // the reset took progress back.
         EXPECT_TRUE(Completed(data, 1));
         nlohmann::json prefs = nlohmann::json::parse(data.Read("prefs.json"));
         EXPECT_EQ(prefs["Level"], 1);
         EXPECT_EQ(prefs["LoadedState"], 0);
         EXPECT_FALSE(prefs.contains("SceneIndex"));
         auto reset = log.find("Progress reset");
         ASSERT_NE(reset, std::string::npos);
         // The search starts at the reset line because the first launch already logged the same
         // text earlier; only a second load after the reset counts.
         EXPECT_NE(log.find("New Set Loaded", reset), std::string::npos);
         EXPECT_NE(log.find("(build index 1) loaded", reset), std::string::npos);
     }},
};

class PauseScripts : public testing::TestWithParam<ScriptCase> {};

// Runs the program as a separate process for each script, with an empty data folder so that it
// starts as a first launch. The frame limit ends a script that never reaches its quit.
TEST_P(PauseScripts, PlayToTheEndFromAFirstLaunch) {
    const ScriptCase& c = GetParam();
    test::TempFolder data, work;
    // Single quotes keep a path with spaces in one shell argument.
    std::string cmd = std::string(EXCAVATOR_BINARY) + " --headless --frames 200000 --data-dir '" + data.path() + "' --input-script '" +
                      EXCAVATOR_SOURCE_DIR + "/content/demo/" + c.script + "' --log '" + work.File("run.log") + "' 2>/dev/null";
    int status = std::system(cmd.c_str());
    std::string log = work.Read("run.log");
    // The exit code has a meaning only if the process ended by itself, so a run killed by a signal
    // fails here first.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << log;
    c.check(data, log);
}

INSTANTIATE_TEST_SUITE_P(Demo, PauseScripts, testing::ValuesIn(kScripts), [](const auto& info) { return std::string(info.param.name); });

}  // namespace
