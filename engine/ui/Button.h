#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/data/Reflect.h"
#include "engine/ui/IPointerHandler.h"

namespace eng {

/// Clicks when a press that began on it is released over it.
/// Needs a Graphic on its object or below it to be hit.
class Button : public Behaviour, public IPointerHandler {
    ENG_REFLECTED(Button);

public:
    /// Off, presses still stop here but nothing clicks.
    bool interactable = true;
    /// Raised on each click.
    Event<> OnClick;

    /// Clicks as a press and release would (scripts, tests, keyboard shortcuts).
    void Press();

    bool HandlesPointerEvent(EventTriggerType type) const override { return type == EventTriggerType::PointerClick; }
    void OnPointerEvent(EventTriggerType type, const PointerEventData& data) override;
};

}  // namespace eng
