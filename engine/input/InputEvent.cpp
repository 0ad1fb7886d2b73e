/*
 * Builders for input events, each filling in the fields its kind uses. The rest keep the struct's
 * defaults, so a reader must look at the kind before trusting a field: a button of 0 on a key
 * event does not mean the left button.
 */
#include "engine/input/InputEvent.h"

namespace eng {

InputEvent InputEvent::MouseMove(Vector2 position) {
    // hasDelta stays false, so the movement is taken from the change in position.
    InputEvent e;
    e.kind = Kind::MouseMove;
    e.position = position;
    return e;
}

InputEvent InputEvent::MouseButton(int button, bool down, Vector2 position) {
    InputEvent e;
    e.kind = down ? Kind::MouseDown : Kind::MouseUp;
    e.button = button;
    e.position = position;
    return e;
}

InputEvent InputEvent::Finger(int fingerId, Kind kind, Vector2 position) {
    InputEvent e;
    // The caller chooses among the finger kinds; the value is stored as given.
    e.kind = kind;
    e.fingerId = fingerId;
    e.position = position;
    return e;
}

InputEvent InputEvent::Key(std::string name, bool down) {
    InputEvent e;
    e.kind = down ? Kind::KeyDown : Kind::KeyUp;
    e.key = std::move(name);
    return e;
}

InputEvent InputEvent::Resize(Vector2 size) {
    InputEvent e;
    e.kind = Kind::Resize;
    e.size = size;
    return e;
}

InputEvent InputEvent::PadButton(std::string name, bool down) {
    InputEvent e;
    e.kind = down ? Kind::PadButtonDown : Kind::PadButtonUp;
    // Shares the key field with keyboard events; only the kind tells them apart.
    e.key = std::move(name);
    return e;
}

InputEvent InputEvent::PadAxis(std::string name, float value) {
    InputEvent e;
    e.kind = Kind::PadAxis;
    e.key = std::move(name);
    e.value = value;
    return e;
}

InputEvent InputEvent::PadConnection(bool connected) {
    InputEvent e;
    e.kind = connected ? Kind::PadConnected : Kind::PadDisconnected;
    return e;
}

}  // namespace eng
