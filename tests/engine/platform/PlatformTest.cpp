/*
 * Covers the platform layer from small decisions to whole runs: choosing a run mode, planning
 * screenshots, delivering events, translating SDL input, and running the front end for a fixed
 * number of frames. The SDL events are built by hand, and the front-end tests judge a run by its
 * return value, its log and the files it leaves. The offscreen run needs a GL context and is
 * skipped where there is none.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/FrontEnd.h"
#include "engine/platform/PlatformEvents.h"
#include "engine/platform/RunMode.h"
#include "engine/platform/ScreenshotPlan.h"
#include "engine/platform/SdlEventTranslator.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RenderSystem.h"

using namespace eng;

TEST(RunMode, AWindowNeedsADisplayOtherwiseOffscreen) {
    struct Case {
        RunMode requested;
        bool display;
        RunMode expected;
        bool logged;
    } cases[] = {
        {RunMode::Windowed, true, RunMode::Windowed, false},
        {RunMode::Windowed, false, RunMode::Offscreen, true},
        {RunMode::Offscreen, false, RunMode::Offscreen, false},
        {RunMode::Offscreen, true, RunMode::Offscreen, false},
        {RunMode::Headless, false, RunMode::Headless, false},
    };
    // Only a windowed request depends on the display. The log capture is new for each case, so the
    // count covers that case alone.
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(RunModeChoice::Resolve(c.requested, c.display), c.expected) << RunModeChoice::Name(c.requested) << " " << c.display;
        EXPECT_EQ(log.Count("No display found: rendering offscreen"), c.logged ? 1 : 0);
    }
}

TEST(ScreenshotPlan, EveryNthFrameIntoTheFolder) {
    ScreenshotPlan plan;
    // With no interval set, the plan asks for no frame at all.
    EXPECT_FALSE(plan.WantsFrame(10));
    plan.every = 5;
    plan.folder = "shots";
    EXPECT_FALSE(plan.WantsFrame(4));
    EXPECT_TRUE(plan.WantsFrame(5));
    EXPECT_TRUE(plan.WantsFrame(10));
    // Frame 0 is a multiple of every interval but is still left out.
    EXPECT_FALSE(plan.WantsFrame(0));
    EXPECT_EQ(plan.FramePath(120), "shots/frame_000120.png");
    plan.folder = "shots/";
    // A trailing slash on the folder must not be doubled, and the number is padded to six digits
    // so that files sort in frame order.
    EXPECT_EQ(plan.FramePath(5), "shots/frame_000005.png");
}

TEST(PlatformEvents, PushedEventsReachListenersAtOnceAndReadersNextFrame) {
    World world;
    auto& events = world.GetSystem<PlatformEvents>();
    int heard = 0;
    events.OnEvent.Add([&](const PlatformEvent& e) { heard += e.kind == PlatformEvent::Kind::KeyDown; });
    PlatformEvent key;
    key.kind = PlatformEvent::Kind::KeyDown;
    key.key = "Space";
    events.Push(key);
    // The listener already ran inside Push, while the readers' list stays empty until the next
    // tick.
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(events.thisFrame().empty());
    world.Tick(0.016f);
    ASSERT_EQ(events.thisFrame().size(), 1u);
    EXPECT_EQ(events.thisFrame()[0].key, "Space");
    // An event is readable for one frame only; the second tick empties the list.
    world.Tick(0.016f);
    EXPECT_TRUE(events.thisFrame().empty());
}

TEST(SdlEventTranslator, PositionsGoBottomUpInDrawablePixels) {
    SdlEventTranslator t;
    t.SetSizes(640, 360, 1280, 720);  // a high-DPI window: 2 pixels per point
    PlatformEvent out;
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 10;
    e.button.y = 20;
    ASSERT_TRUE(t.Translate(e, out));
    EXPECT_EQ(out.kind, PlatformEvent::Kind::MouseButtonDown);
    // SDL numbers the right button 3, while the engine uses 1.
    EXPECT_EQ(out.button, 1);
    EXPECT_FLOAT_EQ(out.x, 20);
    // The y axis is flipped after scaling: 20 points are 40 pixels from the top, so 680 from the
    // bottom.
    EXPECT_FLOAT_EQ(out.y, 720 - 40);

    e = SDL_Event{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 0;
    e.motion.y = 0;
    e.motion.xrel = 3;
    e.motion.yrel = 4;
    ASSERT_TRUE(t.Translate(e, out));
    // Movement is scaled like positions, 3 points to 6 pixels, but needs only a sign change in y,
    // not the window height.
    EXPECT_FLOAT_EQ(out.dx, 6);
    EXPECT_FLOAT_EQ(out.dy, -8);  // down the screen is negative
    e.motion.which = SDL_TOUCH_MOUSEID;  // the mouse copy of a touch is dropped
    EXPECT_FALSE(t.Translate(e, out));

    e = SDL_Event{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 7;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.25f;
    ASSERT_TRUE(t.Translate(e, out));
    EXPECT_EQ(out.kind, PlatformEvent::Kind::FingerDown);
    EXPECT_EQ(out.fingerId, 7);
    // SDL gives finger positions as fractions of the window: 0.25 * 1280 = 320 from the left, and
    // 720 - 0.25 * 720 = 540 from the bottom.
    EXPECT_FLOAT_EQ(out.x, 320);
    EXPECT_FLOAT_EQ(out.y, 540);

    e = SDL_Event{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_LSHIFT;
    e.key.repeat = 1;
    ASSERT_TRUE(t.Translate(e, out));
    EXPECT_EQ(out.key, "Left Shift");
    EXPECT_TRUE(out.repeat);

    e = SDL_Event{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = 500;
    e.window.data2 = 300;
    ASSERT_TRUE(t.Translate(e, out));
    EXPECT_EQ(out.kind, PlatformEvent::Kind::WindowResized);
    // The event reports window points, so the 2 to 1 ratio set at the start turns 500 x 300 into
    // 1000 x 600 pixels.
    EXPECT_EQ(out.width, 1000);
    EXPECT_EQ(out.height, 600);

    e = SDL_Event{};
    e.type = SDL_QUIT;
    ASSERT_TRUE(t.Translate(e, out));
    EXPECT_EQ(out.kind, PlatformEvent::Kind::Quit);
    e.type = SDL_CLIPBOARDUPDATE;
    EXPECT_FALSE(t.Translate(e, out));
}

TEST(FrontEnd, OffscreenRunWritesEveryNthFrameAndTheLast) {
    auto dir = std::filesystem::temp_directory_path() / "excavator_frontend_test";
    // Removes pictures from an earlier run, which would otherwise satisfy the file checks below.
    std::filesystem::remove_all(dir);
    World world;
    auto* cam = world.CreateGameObject("Camera");
    cam->SetTag("MainCamera");
    auto* c = cam->AddComponent<Camera>();
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = Color(0, 1, 0, 1);
    FrontEndSettings s;
    s.mode = RunMode::Offscreen;
    s.width = 96;
    s.height = 64;
    s.frames = 5;
    // With 5 frames this gives pictures of frames 2 and 4 but not 5; the last frame goes to
    // finalFile instead.
    s.screenshots.every = 2;
    s.screenshots.folder = (dir / "frames").string();
    s.screenshots.finalFile = (dir / "last.png").string();
    LogCapture log;
    EXPECT_EQ(FrontEnd::Run(world, s), 0);
    // Without a GL context the run falls back to headless and still returns 0, so the log is the
    // only sign. The skip must come before the file checks, as no pictures exist then.
    if (log.Contains("running headless")) GTEST_SKIP() << "no GL context on this machine";
    EXPECT_TRUE(std::filesystem::exists(dir / "frames" / "frame_000002.png"));
    EXPECT_TRUE(std::filesystem::exists(dir / "frames" / "frame_000004.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "frames" / "frame_000005.png"));
    DecodedImage img;
    std::string error;
    ASSERT_TRUE(ImageCodec::DecodeFile((dir / "last.png").string(), img, error)) << error;
    EXPECT_EQ(img.width, 96);
    EXPECT_EQ(img.height, 64);
    // The camera clears to plain green and nothing else is in the scene, so any pixel would do;
    // the first one is checked.
    EXPECT_EQ(img.pixels[0], Color32(0, 255, 0));
    EXPECT_TRUE(log.Contains("Stopped after 5 frames"));
    EXPECT_FALSE(world.GetSystem<RenderSystem>().hasBackend());  // released with its context
    std::filesystem::remove_all(dir);
}

TEST(FrontEnd, HeadlessRunsTheFramesAndWritesNoPicture) {
    World world;
    FrontEndSettings s;
    s.mode = RunMode::Headless;
    s.frames = 3;
    // A path in a folder that should not exist: the run must succeed because it never tries to
    // write there.
    s.screenshots.finalFile = "/nonexistent/never.png";
    LogCapture log;
    EXPECT_EQ(FrontEnd::Run(world, s), 0);
    EXPECT_TRUE(log.Contains("a headless run writes none"));
    EXPECT_TRUE(log.Contains("Stopped after 3 frames"));
    EXPECT_TRUE(Application::isHeadless());
    // The run leaves this program-wide flag on, so it is switched off again for later tests.
    Application::SetHeadless(false);
}
