// The drilling stage and the whole first zone played without touching the
// screen: by keys alone and by a scripted game controller, from a first launch.
#include <gtest/gtest.h>

#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "game/ui/FillBar.h"
#include "game/ui/UIManager.h"
#include "tests/game/slice/FirstLaunch.h"

using namespace eng;

namespace {

struct DesktopPlayTest : testing::TestWithParam<const char*> {};

TEST_P(DesktopPlayTest, PlaysToTheEndOfTheStage) {
    test::FirstLaunch launch;
    ASSERT_TRUE(launch.loaded);
    World& world = launch.world;

    InputScript script;
    std::vector<std::string> errors;
    ASSERT_TRUE(InputScript::Load(std::string(EXCAVATOR_SOURCE_DIR) + "/content/demo/" + GetParam(), script, errors))
        << errors.front();
    // Nothing presses the screen: the start is a key or a button too.
    for (const ScriptCommand& c : script.commands)
        EXPECT_TRUE(c.kind != ScriptCommand::Kind::Down && c.kind != ScriptCommand::Kind::Tap &&
                    c.kind != ScriptCommand::Kind::Drag && c.kind != ScriptCommand::Kind::Up)
            << c.source;
    auto& player = world.GetSystem<InputScriptPlayer>();
    player.Play(std::move(script));
    for (int i = 0; i < 60 * 120 && !player.finished(); ++i) world.Tick(1.0f / 60.0f);
    ASSERT_TRUE(player.finished());
    ASSERT_FALSE(player.failed()) << player.failure();

    auto* ui = Corvane::Games::Managers::UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->fillBar->filled());
    EXPECT_TRUE(ui->successPanel()->activeSelf());
    if (std::string(GetParam()).find("zone") != std::string::npos) {
        EXPECT_TRUE(launch.log.Contains("level_completed, level 2"));  // both of the zone's stages
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, DesktopPlayTest,
                         testing::Values("drill_keys.txt", "drill_pad.txt", "first_zone_keys.txt", "first_zone_pad.txt"),
                         [](const testing::TestParamInfo<const char*>& p) {
                             std::string name = p.param;
                             return (name.find("zone") != std::string::npos ? std::string("Zone") : std::string("Drill")) +
                                    (name.find("keys") != std::string::npos ? "Keys" : "Pad");
                         });

}  // namespace

namespace {

TEST(FirstLessonDemo, TheHandlesLeadThroughTheWholeLesson) {
    test::FirstLaunch launch;
    ASSERT_TRUE(launch.loaded);
    InputScript script;
    std::vector<std::string> errors;
    ASSERT_TRUE(InputScript::Load(std::string(EXCAVATOR_SOURCE_DIR) + "/content/demo/first_lesson.txt", script, errors))
        << errors.front();
    auto& player = launch.world.GetSystem<InputScriptPlayer>();
    player.Play(std::move(script));
    for (int i = 0; i < 60 * 120 && !player.finished(); ++i) launch.world.Tick(1.0f / 60.0f);
    ASSERT_TRUE(player.finished());
    ASSERT_FALSE(player.failed()) << player.failure();
    EXPECT_TRUE(launch.log.Contains("Tutorial lesson finished"));
}

}  // namespace
