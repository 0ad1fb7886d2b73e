/*
 * Polls the listed keys and pad buttons each frame and presses the button on the same object, as
 * long as it is interactable.
 */
#include "game/ui/ButtonShortcut.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"

ENG_COMPONENT(ButtonShortcut) {
    field("keys", &ButtonShortcut::keys);
    field("padButtons", &ButtonShortcut::padButtons);
}

void ButtonShortcut::Update() {
    eng::Button* button = GetComponent<eng::Button>();
    if (!button || !button->interactable) return;
    bool pressed = false;
    for (const std::string& k : keys) pressed = pressed || eng::Input::GetKeyDown(k);
    for (const std::string& b : padButtons) pressed = pressed || eng::Input::GetPadButtonDown(b);
    // Pressed once per frame at most, even if a key and a pad button go down together.
    if (pressed) button->Press();
}
