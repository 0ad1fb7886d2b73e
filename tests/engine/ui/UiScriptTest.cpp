/*
 * Drives UI and scene objects with short text scripts and checks what reached them. Run parses a
 * script, hands it to the world's InputScriptPlayer and steps frames until the player finishes or
 * the frame limit is reached. Targets are given as object paths, so each test builds its objects
 * first, then runs a script and reads back the effects or the player's failure text.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Application.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"

using namespace eng;

namespace {

class UiScriptTest : public test::UiFixture {
protected:
    // Application state is static, so it is reset on both sides of a test to keep one script's
    // quit from reaching the next test.
    UiScriptTest() { Application::Reset(); }
    ~UiScriptTest() override { Application::Reset(); }

    // The result reports only that the player has not failed, so callers also check the effects
    // they expect. Parse errors fail the test without stopping it.
    bool Run(const std::string& text, int limit = 600) {
        InputScript s;
        std::vector<std::string> errors;
        EXPECT_TRUE(InputScript::Parse(text, "ui.txt", s, errors));
        auto& player = world.GetSystem<InputScriptPlayer>();
        player.Play(std::move(s));
        for (int i = 0; i < limit && !player.finished(); ++i) Frame();
        return !player.failed();
    }
};

TEST_F(UiScriptTest, ScriptPressesAButtonFoundByPath) {
    // Anchored to the bottom-right corner, so its pixel position depends on the screen.
    Image* image = Widget("Start", nullptr, {1, 0}, {1, 0}, {1, 0}, {-40, 40}, {300, 120});
    auto* button = image->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->OnClick.Add([&] {
        ++clicks;
        Log::Info("Start pressed");
    });
    Box("Label", 20, 20, 100, 40, image->transform());  // on top of the button: still its press
    input().SetScreenSize({1920, 1080});
    // The first tap logs the line that the wait looks for; the second hits the label, whose press
    // goes to its parent button, giving two clicks.
    EXPECT_TRUE(Run("tap Canvas/Start\nwait log \"Start pressed\" 1\ntap Canvas/Start/Label\nquit\n"))
        << world.GetSystem<InputScriptPlayer>().failure();
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiScriptTest, HiddenWidgetIsAMissingObject) {
    Image* image = Box("Start", 0, 0, 100, 100);
    image->gameObject()->SetActive(false);
    EXPECT_FALSE(Run("tap Canvas/Start\n"));
    auto& player = world.GetSystem<InputScriptPlayer>();
    EXPECT_EQ(player.exitCode(), InputScriptPlayer::kExitFailed);
    // The message joins script name, line number, command and reason.
    EXPECT_EQ(player.failure(), "Input script ui.txt:1: tap Canvas/Start: no active object at 'Canvas/Start'");
}

TEST_F(UiScriptTest, DragOnAJoystickReportsValuesAlongTheWay) {
    Image* base = Box("Stick", 100, 100, 200, 200);
    Widget("Knob", base->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {60, 60});
    auto* stick = base->gameObject()->AddComponent<Joystick>();
    stick->radius = 100;
    std::vector<Vector2> values;
    stick->OnValue.Add([&](Vector2 v) { values.push_back(v); });
    EXPECT_TRUE(Run("drag Canvas/Stick to 200 400 over 0.5\n"));
    ASSERT_GT(values.size(), 20u);
    // The stick is centred at (200, 200), so the drag ends 200 above it, twice the radius, and the
    // value stops at 1.
    EXPECT_NEAR(values.back().y, 1.0f, 1e-4);
    EXPECT_FALSE(stick->pressed());
}

}  // namespace

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"

namespace {

class WorldTargetScriptTest : public UiScriptTest {
protected:
    WorldTargetScriptTest() {
        input().SetScreenSize({1280, 720});
        auto* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        Frame();
    }
};

TEST_F(WorldTargetScriptTest, WorldObjectsAreAimedAtThroughTheMainCamera) {
    auto* crate = GameObject::Create("Crate");
    crate->transform()->SetPosition({0, 0, 10});
    crate->AddComponent<BoxCollider>();
    auto* behind = GameObject::Create("Behind");
    behind->transform()->SetPosition({0, 0, -10});
    behind->AddComponent<BoxCollider>();
    Frame(2);
    std::vector<Vector2> presses;
    auto* probe = GameObject::Create("Probe")->AddComponent<test::PressProbe>();
    probe->presses = &presses;
    EXPECT_TRUE(Run("tap Crate\n")) << world.GetSystem<InputScriptPlayer>().failure();
    ASSERT_EQ(presses.size(), 1u);
    // The crate lies straight ahead of the camera, so it projects to the screen centre: 1280 / 2 =
    // 640 and 720 / 2 = 360.
    EXPECT_NEAR(presses[0].x, 640, 0.5);
    EXPECT_NEAR(presses[0].y, 360, 0.5);
    EXPECT_FALSE(Run("tap Behind\n"));
    EXPECT_EQ(world.GetSystem<InputScriptPlayer>().failure(), "Input script ui.txt:1: tap Behind: cannot aim at 'Behind': it is behind the main camera");
}

}  // namespace
