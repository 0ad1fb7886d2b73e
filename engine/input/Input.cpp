/*
 * Static front door to the current world's input. Each call looks the input system up again and
 * caches nothing, so reads follow whichever world is current. Without a world, buttons and keys
 * read as not pressed, axes and positions as zero, and the touch list as empty.
 */
#include "engine/input/Input.h"

#include "engine/core/Errors.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"

namespace eng {

InputSystem* Input::system() {
    World* w = World::CurrentOrNull();
    // GetSystem yields a reference, so null here means only that there is no world; the other
    // reads rely on that one test.
    return w ? &w->GetSystem<InputSystem>() : nullptr;
}

bool Input::GetMouseButton(int button) {
    InputSystem* s = system();
    return s && s->GetMouseButton(button);
}

bool Input::GetMouseButtonDown(int button) {
    InputSystem* s = system();
    return s && s->GetMouseButtonDown(button);
}

bool Input::GetMouseButtonUp(int button) {
    InputSystem* s = system();
    return s && s->GetMouseButtonUp(button);
}

Vector2 Input::mousePosition() {
    InputSystem* s = system();
    return s ? s->pointerPosition() : Vector2{};
}

int Input::touchCount() { return static_cast<int>(touches().size()); }

Touch Input::GetTouch(int index) {
    const auto& list = touches();
    // Checked while still signed, before the cast to size_t. With two touches, 0 and 1 pass while
    // -1 and 2 throw; without a world the list is empty, so every index throws.
    if (index < 0 || index >= static_cast<int>(list.size()))
        throw ArgumentOutOfRangeException("index", "Touch index " + std::to_string(index) + " is outside the " +
                                                       std::to_string(list.size()) + " touches of this frame");
    return list[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::touches() {
    // Static because a reference is returned: the empty list has to outlive the call.
    static const std::vector<Touch> none;
    InputSystem* s = system();
    return s ? s->touches() : none;
}

bool Input::GetKey(std::string_view name) {
    InputSystem* s = system();
    return s && s->GetKey(name);
}

bool Input::GetKeyDown(std::string_view name) {
    InputSystem* s = system();
    return s && s->GetKeyDown(name);
}

bool Input::GetKeyUp(std::string_view name) {
    InputSystem* s = system();
    return s && s->GetKeyUp(name);
}

bool Input::GetPadButton(std::string_view name) {
    InputSystem* s = system();
    return s && s->GetPadButton(name);
}

bool Input::GetPadButtonDown(std::string_view name) {
    InputSystem* s = system();
    return s && s->GetPadButtonDown(name);
}

float Input::GetPadAxis(std::string_view name) {
    InputSystem* s = system();
    return s ? s->GetPadAxis(name) : 0.0f;
}

bool Input::padConnected() {
    InputSystem* s = system();
    return s && s->padCount() > 0;
}

float Input::GetAxis(std::string_view name) {
    InputSystem* s = system();
    return s ? s->GetAxis(name) : 0.0f;
}

// Asks Screen directly instead of going through the input system.
Vector2 Input::screenSize() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

}  // namespace eng
