#pragma once
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Rect.h"

namespace eng {

/// Where a canvas is drawn.
enum class RenderMode {
    ScreenSpaceOverlay,  ///< over the whole screen, on top of the world
    WorldSpace,          ///< a flat panel placed in the world by its Transform
};

/// How a screen-space canvas maps its units to pixels.
enum class CanvasScaleMode {
    ConstantPixelSize,    ///< `scaleFactor` pixels per unit
    ScaleWithScreenSize,  ///< laid out for `referenceResolution`, scaled to the screen
};

/// The root of a UI tree. Its widgets (RectTransforms below it) are laid out
/// in canvas units with the origin at the canvas's bottom left.
///
/// Screen space: the canvas covers the screen. With ScaleWithScreenSize its
/// scale blends, on a log scale, between fitting the reference width
/// (`matchWidthOrHeight` 0) and the reference height (1), so one layout serves
/// portrait and landscape screens of any aspect.
///
/// World space: the canvas is `sizeDelta` units of its own RectTransform
/// (100 x 100 without one) around its pivot, on the local x-y plane of its
/// Transform; the Transform's scale sets how big a unit is in the world.
class Canvas : public Behaviour {
    ENG_REFLECTED(Canvas);

public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    /// Higher orders are drawn later and take presses first.
    int sortingOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1.0f;
    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;

    /// Screen pixels per canvas unit (screen space).
    float scale() const;
    /// Size in canvas units.
    Vector2 size() const;
    /// (0, 0, size): the rectangle children lay out in.
    Rect rect() const { return {0, 0, size().x, size().y}; }

    /// Canvas point under a screen point; false when the canvas is not hit
    /// (world space without a camera, or seen edge-on).
    bool ScreenToCanvas(Vector2 screen, Vector2& out) const;
    /// Screen point of a canvas point; false when it cannot be seen.
    bool CanvasToScreen(Vector2 canvasPoint, Vector2& out) const;
    /// World position of a canvas point (world space; screen-space canvases give z = 0).
    Vector3 CanvasToWorld(Vector2 canvasPoint) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
