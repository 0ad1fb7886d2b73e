#include "engine/ui/EventTrigger.h"

#include <cstring>

#include "engine/data/Reflect.h"

// Entries are wired in code; registering the type lets scene files place triggers.
ENG_COMPONENT(eng::EventTrigger) {}

namespace eng {

namespace {
const char* const kTypeNames[] = {"PointerEnter", "PointerExit", "PointerDown", "PointerUp",
                                  "PointerClick", "Drag",        "BeginDrag",   "EndDrag"};
}

const char* EventTriggerTypeName(EventTriggerType type) {
    int i = static_cast<int>(type);
    return i >= 0 && i < 8 ? kTypeNames[i] : "Unknown";
}

bool ParseEventTriggerType(const char* name, EventTriggerType& out) {
    for (int i = 0; i < 8; ++i)
        if (std::strcmp(kTypeNames[i], name) == 0) {
            out = static_cast<EventTriggerType>(i);
            return true;
        }
    return false;
}

bool EventTrigger::HandlesPointerEvent(EventTriggerType type) const {
    for (const Entry& e : triggers)
        if (e.eventID == type) return true;
    return false;
}

void EventTrigger::Raise(EventTriggerType type, const PointerEventData& data) {
    if (!isActiveAndEnabled()) return;
    // A callback may add entries; index so that the walk survives it.
    for (size_t i = 0; i < triggers.size(); ++i)
        if (triggers[i].eventID == type) triggers[i].callback.Invoke(data);
}

}  // namespace eng
