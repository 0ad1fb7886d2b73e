#pragma once

namespace eng {

/// Size of the drawing surface in pixels. The window front end keeps it up to
/// date; without a window it holds a setting (1280 × 720 unless changed).
class Screen {
public:
    static int width();
    static int height();
    /// Sizes below 1 pixel are refused (kept as they were).
    static void SetSize(int width, int height);
    static bool fullScreen();
    /// Asks the window to enter or leave fullscreen (the front end applies it).
    static void SetFullScreen(bool fullScreen);
};

}  // namespace eng
