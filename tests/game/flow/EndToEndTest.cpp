#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/wait.h>

#include "tests/engine/services/TempFolder.h"
#include "tests/support/TextFiles.h"

namespace {

using test::JsonLines;

std::string Quote(const std::string& s) { return "'" + s + "'"; }

// First launch: empty data folder, default remote values. The script waits for
// the first zone, taps the start button and checks the start event.
TEST(EndToEnd, FirstLaunchBootsIntoTheFirstZoneAndStartsTheLevel) {
    test::TempFolder data;
    test::TempFolder work;
    // Headless frames take far less than their game time, while the scene file
    // is read in real time on a worker, so the wait allows many game seconds.
    work.Write("play.txt",
               "wait log \"(build index 1) loaded\" 600\n"
               "wait frames 2\n"
               "tap HUD/FullscreenButton\n"
               "wait log \"Analytics: level_started, level 1\" 2\n"
               "quit\n");
    std::string cmd = std::string(EXCAVATOR_BINARY) + " --headless --frames 200000 --data-dir " + Quote(data.path()) +
                      " --input-script " + Quote(work.File("play.txt")) + " --log " + Quote(work.File("run.log")) +
                      " 2>/dev/null";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << work.Read("run.log");

    nlohmann::json prefs = nlohmann::json::parse(data.Read("prefs.json"));
    EXPECT_EQ(prefs["CurrentLevelSet"], "142536");
    EXPECT_EQ(prefs["Level"], 1);
    EXPECT_EQ(prefs["LoadedState"], 0);

    std::string log = work.Read("run.log");
    for (const char* line : {"Pelorine Initialized", "CurrentLevelSet  ----> 142536", "CurrentSceneIndex  ---->1", "New Set Loaded",
                             "Loaded Level Index --->1", "Loaded State Index --->0", "Current Scene Set Index ----> 1"})
        EXPECT_NE(log.find(line), std::string::npos) << "missing log line: " << line;
    EXPECT_LT(log.find("New Set Loaded"), log.find("Loaded Level Index --->1"));

    auto events = JsonLines(data.Read("analytics.jsonl"));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"], "level_started");
    EXPECT_EQ(events[0]["level"], 1);
    EXPECT_EQ(events[0]["params"], nlohmann::json::object());
    // The tap came after the level scene, which the boot screen held back for 2 s.
    EXPECT_GE(events[0]["time"].get<double>(), 2.0);
}

}  // namespace
