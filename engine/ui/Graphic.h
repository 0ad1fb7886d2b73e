#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Rect.h"

namespace eng {

class Canvas;
class RectTransform;
class UIPainter;

/// Base of the visible widgets: a colour and whether it takes presses.
/// A Graphic always has a RectTransform beside it (one is added when missing).
class Graphic : public Behaviour {
    ENG_REFLECTED(Graphic);

public:
    Color color = Color::white();
    /// Presses on the widget stop here (and reach its handlers); off, they pass through.
    bool raycastTarget = true;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    RectTransform* rectTransform() const;
    /// The nearest canvas at or above this widget, or null.
    Canvas* canvas() const;
    /// Whether a canvas point lies on the widget, given the widget's rectangle
    /// in canvas units; the whole rectangle by default.
    virtual bool Raycast(Vector2 canvasPoint, const Rect& canvasRect) const { return canvasRect.Contains(canvasPoint); }
    /// The same, laying the widget out first.
    bool Raycast(Vector2 canvasPoint) const;
    /// Queues the widget's drawing, given its rectangle in canvas units.
    virtual void Draw(UIPainter& painter, const Rect& canvasRect) const;
};

}  // namespace eng
