/*
 * Holds the surface size and fullscreen flag in process-wide atomics, so each can be read from any
 * thread; a size with either side below 1 changes neither.
 */
#include "engine/render/Screen.h"

#include <atomic>

namespace eng {
namespace {
std::atomic<int> g_width{1280};
std::atomic<int> g_height{720};
std::atomic<bool> g_fullScreen{false};
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
void Screen::SetSize(int width, int height) {
    if (width < 1 || height < 1) return;
    g_width = width;
    g_height = height;
}
bool Screen::fullScreen() { return g_fullScreen; }
void Screen::SetFullScreen(bool fullScreen) { g_fullScreen = fullScreen; }

}  // namespace eng
