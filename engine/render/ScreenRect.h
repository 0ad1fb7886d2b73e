#pragma once

namespace eng {

/// A rectangle in screen pixels, origin at the bottom left of the screen.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    bool Contains(float px, float py) const { return px >= x && px < xMax() && py >= y && py < yMax(); }
    bool operator==(const ScreenRect&) const = default;
};

}  // namespace eng
