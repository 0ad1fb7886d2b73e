/*
 * Opens an SDL window together with its GL context, trying desktop GL and GLES in turn and
 * remembering which one worked. Create is the only way to obtain a Window, and whatever it has
 * built when it fails is released by the destructor, in the order context, window, video
 * subsystem. The remaining methods act on the window held in Impl, which a successful Create
 * guarantees to be there.
 */
#include "engine/platform/Window.h"

#include <SDL2/SDL.h>

#include <cstdlib>

#include "engine/core/Log.h"

namespace eng {

// Defined here so that SDL types stay out of the header.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

namespace {

void SetContextAttributes(bool gles) {
    // These attributes are global to SDL and are read when the window and context are created, so
    // they must be set first; the reset clears what an earlier attempt left.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

}  // namespace

Window::~Window() {
    if (!impl_) return;
    if (impl_->context) SDL_GL_DeleteContext(impl_->context);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<Window> Window::Create(RunMode mode, int width, int height, const std::string& title, std::string& error) {
    if (mode == RunMode::Headless) {
        error = "headless runs have no window";
        return nullptr;
    }
    // SDL picks its video driver during initialisation, so the variable must be set before it; the
    // 1 replaces a value already in the environment.
    if (mode == RunMode::Offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Touches arrive as finger events only: no synthetic mouse clicks doubling them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video does not start: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    w->impl_ = std::make_unique<Impl>();
    w->mode_ = mode;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (mode == RunMode::Windowed) flags |= SDL_WINDOW_RESIZABLE;
    else flags |= SDL_WINDOW_HIDDEN;
    // EXCAVATOR_GLES=1 asks for GLES first: the phones' shader path, checked on a desktop.
    const char* preferGles = std::getenv("EXCAVATOR_GLES");
    bool glesFirst = preferGles && *preferGles == '1';
#ifdef __EMSCRIPTEN__
    glesFirst = true;  // a browser offers WebGL 2, which is GLES 3.0
#endif
    // The window is made anew for each attempt because its pixel format and GL library are tied to
    // the attributes in force at its creation.
    for (bool gles : {glesFirst, !glesFirst}) {
        SetContextAttributes(gles);
        w->impl_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (!w->impl_->window) {
            error = std::string("the window cannot be made: ") + SDL_GetError();
            continue;
        }
        w->impl_->context = SDL_GL_CreateContext(w->impl_->window);
        if (w->impl_->context) {
            w->gles_ = gles;
            break;
        }
        error = std::string("no ") + (gles ? "GLES 3.0" : "OpenGL 3.3 core") + " context: " + SDL_GetError();
        SDL_DestroyWindow(w->impl_->window);
        w->impl_->window = nullptr;
    }
    // Both attempts failed: error keeps the reason of the last one, and dropping w shuts the video
    // subsystem down again.
    if (!w->impl_->context) return nullptr;
    SDL_GL_MakeCurrent(w->impl_->window, w->impl_->context);
    // A visible window waits for the display's refresh on each swap; an offscreen run has no
    // display to wait for and does not pace itself here.
    SDL_GL_SetSwapInterval(mode == RunMode::Windowed ? 1 : 0);
    // The first attempt may have left a message although the second succeeded.
    error.clear();
    return w;
}

void Window::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(impl_->window, &width, &height); }
void Window::WindowSize(int& width, int& height) const { SDL_GetWindowSize(impl_->window, &width, &height); }

void Window::SetFullscreen(bool fullscreen) {
    if (fullscreen == fullscreen_) return;
    // The desktop variant covers the screen at its current resolution without a mode switch. The
    // flag below changes only on success, so a failed call can simply be repeated.
    if (SDL_SetWindowFullscreen(impl_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Fullscreen cannot be changed: ") + SDL_GetError());
        return;
    }
    fullscreen_ = fullscreen;
}

void Window::Swap() { SDL_GL_SwapWindow(impl_->window); }

void* Window::GetProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

}  // namespace eng
