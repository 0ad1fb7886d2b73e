#pragma once
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Rect.h"

namespace eng {

class Canvas;

/// Where a widget sits inside its parent's rectangle. The anchors are
/// fractions of the parent rectangle (equal anchors pin a point, different
/// ones stretch); `anchoredPosition` moves the pivot away from the anchor
/// point, and `sizeDelta` is the size beyond the anchors' span. The object's
/// local scale (x, y) scales the widget and its children about the pivot; the
/// Transform's position does not place widgets.
class RectTransform : public Component {
    ENG_REFLECTED(RectTransform);

public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};

    void Awake() override;
    void OnDestroy() override;

    /// The rectangle in canvas units, origin at the canvas's bottom left.
    Rect canvasRect() const;
    /// The rectangle in screen pixels (screen-space canvases; world-space ones need a camera).
    Rect screenRect() const;
    /// Centre of the rectangle in screen pixels; false when it is not on screen (world space without a camera).
    bool ScreenCenter(Vector2& out) const;
    /// Size after the anchors stretched it, before scale.
    Vector2 size() const;
    /// Sets sizeDelta so that size() becomes `size` under the current anchors.
    void SetSize(Vector2 size);
    /// The nearest canvas at or above this object, null outside any canvas.
    Canvas* canvas() const;

    /// A map from a widget's local units to canvas units: canvas = offset + scale × local.
    struct Placement {
        Vector2 scale{1, 1};
        Vector2 offset;
        Vector2 Apply(Vector2 p) const { return {offset.x + scale.x * p.x, offset.y + scale.y * p.y}; }
    };
    /// The unscaled rectangle in the parent's local units and the map to canvas units.
    void Layout(Rect& local, Placement& toCanvas) const;
    /// The same, given the parent's rectangle and map (walks down a tree lay out each level once).
    void LayoutIn(const Rect& parent, const Placement& parentMap, Rect& local, Placement& toCanvas) const;
};

}  // namespace eng
