// The yard and other scene files started from the command line load by name:
// the build list, which the zone rotation counts, stays as it is.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>

#include "tests/engine/services/TempFolder.h"

namespace {

std::string Quote(const std::string& s) { return "'" + s + "'"; }

struct RunResult {
    int code = -1;
    std::string log, errors;
};

RunResult Excavator(const std::string& args) {
    test::TempFolder work;
    std::string cmd = std::string(EXCAVATOR_BINARY) + " --headless " + args + " --log " + Quote(work.File("run.log")) +
                      " 2>" + Quote(work.File("stderr.txt"));
    int status = std::system(cmd.c_str());
    RunResult r;
    if (WIFEXITED(status)) r.code = WEXITSTATUS(status);
    r.log = work.Read("run.log");
    r.errors = work.Read("stderr.txt");
    return r;
}

// Without the boot scene there is no GameManager: BACK goes through the boot
// scene, which boots into the player's zone as a launch does.
TEST(SceneFileOption, YardStartsInTheYardAndBackBootsIntoTheZone) {
    test::TempFolder data, work;
    work.Write("back.txt",
               "wait log \"Scene 'Yard' (scenes/Yard.json, not in the build list) loaded\" 600\n"
               "wait frames 2\n"
               "tap HUD/FullscreenButton\n"
               "wait frames 5\n"
               "tap YardCanvas/BackButton\n"
               "wait log \"(build index 1) loaded\" 600\n"
               "quit\n");
    RunResult r = Excavator("--yard --frames 20000 --data-dir " + Quote(data.path()) + " --input-script " +
                            Quote(work.File("back.txt")));
    ASSERT_EQ(r.code, 0) << r.log << r.errors;
    const std::string yard = "Scene 'Yard' (scenes/Yard.json, not in the build list) loaded";
    ASSERT_NE(r.log.find(yard), std::string::npos) << r.log;
    EXPECT_GT(r.log.find("Scene 'Boot' (build index 0) loaded"), r.log.find(yard))
        << "the yard first, the boot scene only after BACK";
    EXPECT_NE(r.log.find("Current Scene Set Index ----> 1"), std::string::npos);
    EXPECT_EQ(data.Read("analytics.jsonl"), "") << "the yard's start tap is no level start";
}

TEST(SceneFileOption, AMissingSceneFileStopsWithItsName) {
    RunResult r = Excavator("--scene-file scenes/Nope.json --frames 5");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.errors.find("option --scene-file: scenes/Nope.json cannot be loaded"), std::string::npos) << r.errors;
    EXPECT_NE(r.log.find("Scene file scenes/Nope.json cannot be loaded: no such file in the content folder"),
              std::string::npos)
        << r.log;
}

}  // namespace
