#pragma once
#include "engine/core/Color.h"
#include "engine/ui/Rect.h"

namespace eng {

class Canvas;
class Canvas2D;

/// Puts one canvas's widgets on the screen's 2-D layer: maps canvas
/// rectangles to screen pixels (a world-space canvas is seen through the main
/// camera, each widget as the screen rectangle around its corners).
class UIPainter {
public:
    UIPainter(Canvas2D& out, const Canvas& canvas) : out_(out), canvas_(canvas) {}

    /// The screen rectangle of a canvas rectangle; false when it is not on screen.
    bool ToScreen(const Rect& canvasRect, Rect& screen) const;
    /// Screen pixels per canvas unit around a rectangle.
    float PixelsPerUnit(const Rect& canvasRect, const Rect& screenRect) const;

    Canvas2D& out() const { return out_; }
    const Canvas& canvas() const { return canvas_; }

private:
    Canvas2D& out_;
    const Canvas& canvas_;
};

}  // namespace eng
