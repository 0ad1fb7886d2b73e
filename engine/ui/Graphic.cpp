/*
 * Keeps a widget registered with the UI system while it is enabled and supplies the default hit
 * test and drawing. Awake adds a missing RectTransform, which the one-point Raycast needs for its
 * rectangle. That overload then calls the virtual one, where a derived shape puts its own test.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/core/World.h"
#include "engine/render/Canvas2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIPainter.h"
#include "engine/ui/UISystem.h"

ENG_COMPONENT(eng::Graphic) {
    field("color", &eng::Graphic::color);
    field("raycastTarget", &eng::Graphic::raycastTarget);
}

namespace eng {

void Graphic::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void Graphic::OnEnable() { World::Current().GetSystem<UISystem>().AddGraphic(this); }

void Graphic::OnDisable() {
    if (UISystem* ui = UISystem::Find()) ui->RemoveGraphic(this);
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return gameObject()->GetComponentInParent<Canvas>(true); }

bool Graphic::Raycast(Vector2 canvasPoint) const {
    RectTransform* rt = rectTransform();
    return rt && Raycast(canvasPoint, rt->canvasRect());
}

}  // namespace eng

namespace eng {

void Graphic::Draw(UIPainter& painter, const Rect& canvasRect) const {
    Rect screen;
    // A fully transparent widget queues nothing yet can still be hit, as Raycast ignores the
    // colour.
    if (color.a > 0 && painter.ToScreen(canvasRect, screen))
        painter.out().DrawRect({screen.x, screen.y, screen.width, screen.height}, color);
}

}  // namespace eng
