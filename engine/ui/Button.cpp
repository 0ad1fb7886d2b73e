/*
 * Raises OnClick for a pointer click or a direct Press call, provided the button is active,
 * enabled and interactable.
 */
#include "engine/ui/Button.h"

ENG_COMPONENT(eng::Button) { field("interactable", &eng::Button::interactable); }

namespace eng {

void Button::Press() {
    if (isActiveAndEnabled() && interactable) OnClick.Raise();
}

void Button::OnPointerEvent(EventTriggerType type, const PointerEventData&) {
    if (type == EventTriggerType::PointerClick) Press();
}

}  // namespace eng
