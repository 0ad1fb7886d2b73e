/*
 * Loads the demo canvas, plays the scripted button press against it and checks how far the
 * progress bar fills. LoadDemo puts DemoProgress on the scene's button, so each click travels from
 * the button through Add to the fill image and the status text. One test ticks the world directly;
 * the other goes through the front end's offscreen run and then reads pixels from a screenshot.
 * Application, Content, SceneManager and Screen are reached through static calls, so the fixture
 * sets them up before each test and puts them back afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Content.h"
#include "engine/data/SceneManager.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/FrontEnd.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace eng;

namespace {

/// What the demo's button does: a quarter more bar per click, shown in the status line.
class DemoProgress : public Behaviour {
public:
    Ref<Image> fill;
    Ref<Text> status;
    // The lookups are dereferenced at once, so the demo scene must be loaded before this runs, and
    // the component must sit on the object that holds the Button.
    void Start() override {
        fill = GameObject::Find("Canvas/Panel/BarBackground/Fill")->GetComponent<Image>();
        status = GameObject::Find("Canvas/Panel/Status")->GetComponent<Text>();
        GetComponent<Button>()->OnClick.Add(this, &DemoProgress::Add);
    }
    void Add() {
        fill->SetFillAmount(fill->fillAmount() + 0.25f);
        // Reads the amount back instead of adding up separately: SetFillAmount stops at 1, so a
        // fifth click still reports 100%.
        int percent = static_cast<int>(std::lround(fill->fillAmount() * 100));
        // The line break must follow the percent sign directly, because the test compares the
        // first line with exactly "Progress: 50%".
        status->text = "Progress: " + std::to_string(percent) + "%\nTap the button";
        Log::Info("Progress: " + std::to_string(percent) + "%");
    }
};

class DemoCanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        Application::Reset();
        Content::SetRoot(std::string(EXCAVATOR_SOURCE_DIR) + "/content");
        // The only entry in the list, and therefore the scene that LoadScene(0) opens.
        SceneManager::SetBuildList({"demo_ui/DemoCanvas.json"});
    }
    void TearDown() override {
        Screen::SetSize(1280, 720);
        SceneManager::SetBuildList({});
        Application::Reset();
        Application::SetHeadless(true);  // the offscreen run leaves it off
    }
    /// Loads the demo canvas into `world` and gives its button the demo's behaviour.
    void LoadDemo(World& world) {
        // Must exist before the scene loads, so that messages from loading and from the first tick
        // are caught.
        LogCapture log;
        SceneManager::LoadScene(0);
        world.Tick(1.0f / 60);
        GameObject* button = GameObject::Find("Canvas/Panel/Button");
        // A fatal assertion returns from the enclosing function, which therefore has to be void;
        // it ends this helper, not the calling test.
        ASSERT_NE(button, nullptr);
        button->AddComponent<DemoProgress>();
        for (const std::string& line : log.messages()) EXPECT_EQ(line.find("DemoCanvas.json:"), std::string::npos) << line;
    }
};

TEST_F(DemoCanvasTest, ScriptFillsTheBarThroughTheButton) {
    World world;
    world.GetSystem<InputSystem>().SetScreenSize({1280, 720});
    LoadDemo(world);
    ScriptedInput scripted;
    std::vector<std::string> errors;
    ASSERT_TRUE(scripted.Prepare(std::string(EXCAVATOR_SOURCE_DIR) + "/content/demo_ui/press-button.txt", "", errors));
    scripted.Start(world);
    // The cap of 300 ticks, 5 seconds of game time, ends the loop even if nothing asks to quit.
    for (int i = 0; i < 300 && !world.quitRequested(); ++i) world.Tick(1.0f / 60);
    EXPECT_EQ(scripted.Finish(world), 0) << world.GetSystem<InputScriptPlayer>().failure();
    auto* fill = GameObject::Find("Canvas/Panel/BarBackground/Fill")->GetComponent<Image>();
    // At 0.25 per click, 0.5 is two clicks on an empty bar.
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.5f);
    EXPECT_EQ(GameObject::Find("Canvas/Panel/Status")->GetComponent<Text>()->lines()[0], "Progress: 50%");
    // The half-filled bar covers the left half of its background's inner rectangle.
    Rect bar = fill->rectTransform()->canvasRect();
    EXPECT_EQ(fill->visibleRect(), (Rect{bar.x, bar.y, bar.width / 2, bar.height}));
}

TEST_F(DemoCanvasTest, RendersOffscreenAndReactsToTheScript) {
    World world;
    LoadDemo(world);
    ScriptedInput scripted;
    std::vector<std::string> errors;
    ASSERT_TRUE(scripted.Prepare(std::string(EXCAVATOR_SOURCE_DIR) + "/content/demo_ui/press-button.txt", "", errors));
    // Removes the picture of an earlier run, which could otherwise be decoded below in place of
    // this run's.
    std::remove("demo_ui.png");
    scripted.Start(world);
    FrontEndSettings settings;
    settings.mode = RunMode::Offscreen;
    settings.frames = 600;
    EXPECT_EQ(FrontEnd::Run(world, settings), 0);
    EXPECT_EQ(scripted.Finish(world), 0) << world.GetSystem<InputScriptPlayer>().failure();
    EXPECT_FLOAT_EQ(GameObject::Find("Canvas/Panel/BarBackground/Fill")->GetComponent<Image>()->fillAmount(), 0.5f);
    // The checks above hold without a GL context; only the pixel checks need a rendered frame.
    if (world.GetSystem<RenderSystem>().framesRendered() == 0) GTEST_SKIP() << "no GL here: the run was headless";

    // The screenshot shows the bar filled to half: green on the left, its grey background on the right.
    DecodedImage shot;
    std::string error;
    ASSERT_TRUE(ImageCodec::DecodeFile("demo_ui.png", shot, error)) << error;
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 720);
    // Pixels are stored row by row, so (400, 400) is index 400 * 1280 + 400 = 512400.
    auto at = [&](int x, int y) { return shot.pixels[static_cast<size_t>(y * shot.width + x)]; };
    // Two points on one row, on either side of the screen's middle at x = 640.
    Color32 filled = at(400, 400), empty = at(800, 400);
    EXPECT_GT(filled.g, 180);
    EXPECT_LT(filled.r, 100);
    EXPECT_NEAR(empty.r, 77, 3);
    EXPECT_NEAR(empty.b, 87, 3);
    std::printf("demo canvas screenshot: %s\n", std::filesystem::absolute("demo_ui.png").c_str());
}

}  // namespace
