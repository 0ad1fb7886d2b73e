#pragma once
#include "engine/ui/PointerEventData.h"

namespace eng {

/// Implemented by components that react to pointer events on their widget
/// (buttons, triggers, joysticks). Events go up the hierarchy from the widget
/// under the pointer to the first enabled component that takes that kind;
/// enter and exit go to every such component on the objects entered or left.
class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    /// Whether this component takes events of this kind.
    virtual bool HandlesPointerEvent(EventTriggerType type) const = 0;
    /// Delivers one event; `data.pointerPress` and `data.pointerEnter` are valid during the call.
    virtual void OnPointerEvent(EventTriggerType type, const PointerEventData& data) = 0;
};

}  // namespace eng
