// The drilling stage played without touching the screen: by keys alone and by
// a scripted game controller, from a first launch.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "game/flow/StageManager.h"
#include "game/ui/UIManager.h"
#include "tests/engine/services/TempFolder.h"
#include "tests/game/slice/SliceStart.h"
#include "tests/support/TextFiles.h"

using namespace eng;

namespace {

std::string Demo(const std::string& name) { return test::ReadFile(std::string(EXCAVATOR_SOURCE_DIR) + "/content/demo/" + name); }

/// Plays a demo script from a first launch to its end; true when it passed.
bool PlayFromFirstLaunch(World& world, const std::string& dataDir, const std::string& text) {
    if (!test::StartFirstLaunch(world, dataDir, text)) return false;
    auto& player = world.GetSystem<InputScriptPlayer>();
    for (int i = 0; i < 60 * 120 && !player.finished(); ++i) world.Tick(1.0f / 60.0f);
    EXPECT_TRUE(player.finished());
    EXPECT_FALSE(player.failed()) << player.failure();
    return player.finished() && !player.failed();
}

struct DesktopPlayTest : testing::TestWithParam<const char*> {};

TEST_P(DesktopPlayTest, PlaysToTheEndOfTheStage) {
    Log::SetQuiet(true);
    test::TempFolder data;
    LogCapture log;
    World world;
    std::string text = Demo(GetParam());
    InputScript script;
    std::vector<std::string> errors;
    ASSERT_TRUE(InputScript::Parse(text, GetParam(), script, errors)) << errors.front();
    // Nothing presses the screen: the start is a key or a button too.
    for (const ScriptCommand& c : script.commands)
        EXPECT_TRUE(c.kind != ScriptCommand::Kind::Down && c.kind != ScriptCommand::Kind::Tap &&
                    c.kind != ScriptCommand::Kind::Drag && c.kind != ScriptCommand::Kind::Up)
            << c.source;
    ASSERT_TRUE(PlayFromFirstLaunch(world, data.path(), text));

    // The drilling day closed: the success panel is up and the zone waits at its next stage.
    auto* ui = Corvane::Games::Managers::UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->successPanel()->activeSelf());
    EXPECT_EQ(StageManager::Instance()->CurrentIndex(), 1);
    EXPECT_TRUE(log.Contains("level_completed, level 1"));
    Content::SetRoot("content");
}

INSTANTIATE_TEST_SUITE_P(Scripts, DesktopPlayTest, testing::Values("drill_keys.txt", "drill_pad.txt"),
                         [](const testing::TestParamInfo<const char*>& p) {
                             return std::string(p.param).find("keys") != std::string::npos ? std::string("Keys") : std::string("Pad");
                         });

TEST(FirstLessonDemo, TheHandlesLeadThroughTheWholeLesson) {
    Log::SetQuiet(true);
    test::TempFolder data;
    LogCapture log;
    World world;
    ASSERT_TRUE(PlayFromFirstLaunch(world, data.path(), Demo("first_lesson.txt")));
    EXPECT_TRUE(log.Contains("Tutorial lesson finished"));
    Content::SetRoot("content");
}

}  // namespace
