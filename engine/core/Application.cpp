/*
 * Holds process-wide flags that callers set and the front end polls; only Quit also reaches into
 * the current world.
 */
#include "engine/core/Application.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {
namespace {
bool g_quit = false;
bool g_pause = false;
// Headless until told otherwise, so a windowed front end has to clear this.
bool g_headless = true;
bool g_touchFirst = false;
}  // namespace

void Application::Quit() {
    // The flag stays set even when there is no world to tell.
    g_quit = true;
    if (World* w = World::CurrentOrNull()) w->RequestQuit();
}
bool Application::quitRequested() { return g_quit; }
void Application::RequestDebugPause() {
    g_pause = true;
    Log::Info("Debug pause requested");
}
bool Application::debugPauseRequested() { return g_pause; }
void Application::ClearDebugPause() { g_pause = false; }
bool Application::isHeadless() { return g_headless; }
void Application::SetHeadless(bool h) { g_headless = h; }
bool Application::isTouchFirst() { return g_touchFirst; }
void Application::SetTouchFirst(bool t) { g_touchFirst = t; }
// Clears the requests only; the headless and touch facts describe the platform and survive.
void Application::Reset() {
    g_quit = false;
    g_pause = false;
}

}  // namespace eng
