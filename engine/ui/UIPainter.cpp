/*
 * Converts canvas rectangles to screen pixels, by plain scaling for screen-space canvases and by
 * projecting corners for world-space ones.
 */
#include "engine/ui/UIPainter.h"

#include <algorithm>

#include "engine/ui/Canvas.h"

namespace eng {

bool UIPainter::ToScreen(const Rect& r, Rect& screen) const {
    if (canvas_.renderMode != RenderMode::WorldSpace) {
        float s = canvas_.scale();
        screen = {r.x * s, r.y * s, r.width * s, r.height * s};
        return true;
    }
    Vector2 corners[4] = {r.min(), {r.x + r.width, r.y}, r.max(), {r.x, r.y + r.height}};
    // These start beyond any expected coordinate, so the first corner replaces them.
    Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (Vector2 c : corners) {
        Vector2 p;
        // One corner that cannot be projected rejects the whole rectangle.
        if (!canvas_.CanvasToScreen(c, p)) return false;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    screen = Rect::FromCorners(lo, hi);
    return true;
}

float UIPainter::PixelsPerUnit(const Rect& canvasRect, const Rect& screenRect) const {
    if (canvas_.renderMode != RenderMode::WorldSpace) return canvas_.scale();
    // A flat rectangle gives 0, which makes Text skip drawing.
    return canvasRect.height > 0 ? screenRect.height / canvasRect.height : 0.0f;
}

}  // namespace eng
