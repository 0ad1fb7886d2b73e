#pragma once
#include "engine/core/Vector2.h"

namespace eng {

class GameObject;

/// What a pointer event carries: where it is, how it moved, which finger.
struct PointerEventData {
    Vector2 position;       ///< pixels, origin bottom left
    Vector2 delta;          ///< movement since the last event of this pointer
    Vector2 pressPosition;  ///< where the press began
    int pointerId = 0;      ///< -1 for the mouse, else the finger id
    GameObject* pointerPress = nullptr;  ///< object that took the press, valid during the callback
    GameObject* pointerEnter = nullptr;  ///< topmost widget under the pointer, valid during the callback
    bool dragging = false;               ///< the pointer has moved beyond the drag threshold since the press
};

/// The kinds of pointer event a trigger entry can react to.
enum class EventTriggerType { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, Drag, BeginDrag, EndDrag };

const char* EventTriggerTypeName(EventTriggerType type);
bool ParseEventTriggerType(const char* name, EventTriggerType& out);

}  // namespace eng
