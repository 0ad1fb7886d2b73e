#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

ENG_COMPONENT(eng::Graphic) {
    field("color", &eng::Graphic::color);
    field("raycastTarget", &eng::Graphic::raycastTarget);
}

namespace eng {

void Graphic::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return gameObject()->GetComponentInParent<Canvas>(true); }

bool Graphic::Raycast(Vector2 canvasPoint) const {
    RectTransform* rt = rectTransform();
    return rt && rt->canvasRect().Contains(canvasPoint);
}

}  // namespace eng
