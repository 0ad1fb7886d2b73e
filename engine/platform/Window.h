#pragma once
#include <memory>
#include <string>

#include "engine/platform/RunMode.h"

namespace eng {

/// The SDL window with its OpenGL context (3.3 core, or GLES 3.0 when the
/// driver offers no desktop GL), current on the creating thread while it lives.
class Window {
public:
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Opens a window (Windowed) or an invisible surface (Offscreen); null with
    /// `error` set when SDL or the GL context cannot be made.
    static std::unique_ptr<Window> Create(RunMode mode, int width, int height, const std::string& title, std::string& error);

    /// Size in pixels of what GL draws into.
    void DrawableSize(int& width, int& height) const;
    /// Window size in the units mouse events use.
    void WindowSize(int& width, int& height) const;
    void SetFullscreen(bool fullscreen);
    bool fullscreen() const { return fullscreen_; }
    void Swap();
    bool gles() const { return gles_; }
    RunMode mode() const { return mode_; }
    /// Resolves GL functions for the renderer.
    static void* GetProcAddress(const char* name);

private:
    Window() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool gles_ = false;
    bool fullscreen_ = false;
    RunMode mode_ = RunMode::Windowed;
};

}  // namespace eng
