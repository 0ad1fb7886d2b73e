#include "engine/input/InputEvent.h"

namespace eng {

InputEvent InputEvent::MouseMove(Vector2 position) {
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

}  // namespace eng
