/*
 * Runs the program's frame loop, with a window, offscreen or without drawing. Run tries the
 * requested mode and falls back towards headless when a window or renderer cannot be had.
 * Otherwise it hands a shared WindowLoop to RunMainLoop: Step polls events, settles size and full
 * screen, ticks the world, captures and swaps, and Finish releases the GPU side and gives the exit
 * code. The headless path only ticks the world, under the same stop test.
 */
#include "engine/platform/FrontEnd.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Cursor.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/PlatformEvents.h"
#include "engine/platform/SdlGamepads.h"
#include "engine/platform/SdlEventTranslator.h"
#include "engine/platform/Window.h"
#include "engine/render/GlBackend.h"
#include "engine/render/RenderStatsOverlay.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace eng {

namespace {

bool WriteFrame(RenderSystem& rs, const std::string& path) {
    std::string error;
    if (rs.WriteScreenshot(path, error)) return true;
    Log::Error("Screenshot: " + error);
    return false;
}

/// Hands the game's cursor wishes to SDL, only when they change.
class CursorState {
public:
    void Apply() {
        CursorLockMode lock = Cursor::lockState();
        bool visible = Cursor::visible();
        // applied_ is false at first, so the initial call reaches SDL whatever the defaults are.
        if (applied_ && lock == lock_ && visible == visible_) return;
        // Locked hides the pointer and reports relative motion only; SDL's
        // relative mode does exactly that. Confined stays a free pointer
        // here: the window keeps no grab of its own.
        SDL_SetRelativeMouseMode(lock == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
        SDL_ShowCursor(visible && lock != CursorLockMode::Locked ? SDL_ENABLE : SDL_DISABLE);
        lock_ = lock;
        visible_ = visible;
        applied_ = true;
    }

private:
    bool applied_ = false;
    CursorLockMode lock_ = CursorLockMode::None;
    bool visible_ = true;
};

// A negative limit means no limit. The test runs before a frame, so a limit of 3 ticks frames 0, 1
// and 2, and a limit of 0 ticks none.
bool Stopping(World& world, int frame, int limit) {
    return world.quitRequested() || Application::quitRequested() || (limit >= 0 && frame >= limit);
}

/// A window's frame loop and everything it keeps between frames.
class WindowLoop {
public:
    WindowLoop(World& w, const FrontEndSettings& settings, std::unique_ptr<Window> win);
    void UpdateSize();
    /// One frame; false once the run should stop.
    bool Step();
    /// After the last frame; the program's exit code.
    int Finish();

private:
    World& world;
    // A copy, since the loop can outlive the caller's settings.
    const FrontEndSettings s;
    std::unique_ptr<Window> window;
    RenderSystem& rs;
    PlatformEvents& events;
    SdlEventTranslator translator;
    CursorState cursor;
    SdlGamepads pads;
    bool realTime = false;
    float fixedDt = 1.0f / 60.0f;
    std::chrono::steady_clock::time_point last;
    int frame = 0;
    bool quit = false;
};

WindowLoop::WindowLoop(World& w, const FrontEndSettings& settings, std::unique_ptr<Window> win)
    : world(w), s(settings), window(std::move(win)), rs(w.GetSystem<RenderSystem>()), events(w.GetSystem<PlatformEvents>()) {
    // The clock drives time only in a visible window with no fixed step requested; offscreen runs
    // advance 1/60 s a frame by default, so their time step does not depend on the machine's
    // speed.
    realTime = !s.fixedDt && window->mode() == RunMode::Windowed;
    fixedDt = s.fixedDt.value_or(1.0f / 60.0f);
    last = std::chrono::steady_clock::now();
}

void WindowLoop::UpdateSize() {
    int ww, wh, dw, dh;
    // The two sizes differ on high-density screens, for example 800 x 600 units against 1600 x
    // 1200 pixels. The translator gets both; Screen and the renderer get the drawable size.
    window->WindowSize(ww, wh);
    window->DrawableSize(dw, dh);
    translator.SetSizes(ww, wh, dw, dh);
    Screen::SetSize(dw, dh);
    rs.SetSurfaceSize(dw, dh);
}

bool WindowLoop::Step() {
    if (quit || Stopping(world, frame, s.frames)) return false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        PlatformEvent pe;
        if (!translator.Translate(e, pe)) continue;
        // Only noted here: the current frame still runs to its end and the next Step returns
        // false.
        if (pe.kind == PlatformEvent::Kind::Quit) quit = true;
        // Pad events go on to the game only if pads.Handle accepts them.
        if ((pe.kind == PlatformEvent::Kind::GamepadAdded || pe.kind == PlatformEvent::Kind::GamepadRemoved) && !pads.Handle(pe))
            continue;
        if (pe.kind == PlatformEvent::Kind::WindowResized) UpdateSize();
        // Changes only the wish; the window itself follows after the event loop. Key repeats are
        // ignored so that holding F11 does not keep toggling.
        if (pe.kind == PlatformEvent::Kind::KeyDown && !pe.repeat && pe.key == "F11") Screen::SetFullScreen(!Screen::fullScreen());
        events.Push(pe);
    }
    if (Screen::fullScreen() != window->fullscreen()) {
        window->SetFullscreen(Screen::fullScreen());
        // Reads back what the window really did, so a refused switch is not tried again on the
        // next frame.
        Screen::SetFullScreen(window->fullscreen());
        UpdateSize();
    }
    float dt = fixedDt;
    if (realTime) {
        auto now = std::chrono::steady_clock::now();
        // A stall of 2 s advances the world by 0.25 s and the rest is dropped; the lower bound
        // keeps dt above zero.
        dt = std::clamp(std::chrono::duration<float>(now - last).count(), 1e-4f, 0.25f);
        last = now;
    }
    world.Tick(dt);
    if (window->mode() == RunMode::Windowed) cursor.Apply();
    // Counted before the capture, so the screenshot settings see the first frame as number 1.
    ++frame;
    if (s.screenshots.WantsFrame(frame)) WriteFrame(rs, s.screenshots.FramePath(frame));
    window->Swap();
    return true;
}

int WindowLoop::Finish() {
    if (!s.screenshots.finalFile.empty() && WriteFrame(rs, s.screenshots.finalFile))
        Log::Info("Screenshot written to " + s.screenshots.finalFile + " (" + rs.ScaleLabel() + ")");
    Log::Info("Stopped after " + std::to_string(frame) + " frames");
    // GPU objects go while their context still exists.
    rs.SetBackend(nullptr);
    window.reset();
    return s.afterRun ? s.afterRun(0) : 0;
}

}  // namespace

// Ticks as fast as it can, without waiting for real time. It does not call afterRun; the lambda in
// Run does that.
int FrontEnd::RunHeadless(World& world, const FrontEndSettings& s) {
    Application::SetHeadless(true);
    const float dt = s.fixedDt.value_or(1.0f / 60.0f);
    if (!s.screenshots.finalFile.empty() || s.screenshots.every > 0)
        Log::Warning("Screenshots need drawing: a headless run writes none");
    int frame = 0;
    while (!Stopping(world, frame, s.frames)) {
        world.Tick(dt);
        ++frame;
    }
    Log::Info("Stopped after " + std::to_string(frame) + " frames");
    return 0;
}

int FrontEnd::Run(World& world, const FrontEndSettings& s) {
    auto headless = [&] {
        int code = RunHeadless(world, s);
        return s.afterRun ? s.afterRun(code) : code;
    };
    if (s.mode == RunMode::Headless) return headless();
    std::string error;
    auto window = Window::Create(s.mode, s.width, s.height, s.title, error);
    if (!window && s.mode == RunMode::Windowed) {
        Log::Warning("No window (" + error + "): rendering offscreen");
        window = Window::Create(RunMode::Offscreen, s.width, s.height, s.title, error);
    }
    if (!window) {
        Log::Error("No GL context (" + error + "): running headless");
        return headless();
    }
    RenderSystem& rs = world.GetSystem<RenderSystem>();
    auto backend = CreateGlBackend(&Window::GetProcAddress, window->gles(), error);
    if (!backend) {
        Log::Error("The renderer cannot start (" + error + "): running headless");
        window.reset();
        return headless();
    }
    Log::Info(std::string("Rendering ") + RunModeChoice::Name(window->mode()) + " with " + backend->description());
    rs.SetBackend(std::move(backend));
    rs.SetResolutionOverrides(s.resolution);
    if (s.stats) world.GetSystem<RenderStatsOverlay>().SetEnabled(true);
    Application::SetHeadless(false);
    const std::string platform = SDL_GetPlatform();
    Application::SetTouchFirst(platform == "Android" || platform == "iOS");

    // Off the stack: in the browser the loop runs on after this call's frame is gone.
    auto loop = std::make_shared<WindowLoop>(world, s, std::move(window));
    loop->UpdateSize();
    // A game that asks for full screen during a tick is served by the next Step, which compares
    // this wish with the window.
    Screen::SetFullScreen(false);
    // Both callbacks hold the shared pointer, so the loop lives as long as either is kept.
    return RunMainLoop([loop] { return loop->Step(); }, [loop] { return loop->Finish(); });
}

}  // namespace eng
