/*
 * Swaps the lever and joystick consoles by writing positions recorded once in Start, then
 * reapplies them when the settings generation changes.
 */
#include "game/digger/HandlesLayout.h"

#include "engine/core/GameObject.h"
#include "engine/storage/Settings.h"

ENG_COMPONENT(HandlesLayout) {
    field("leverConsole", &HandlesLayout::leverConsole);
    field("joystickConsole", &HandlesLayout::joystickConsole);
}

void HandlesLayout::Start() {
    if (!leverConsole) leverConsole = transform()->Find("LeverConsole");
    if (!joystickConsole) joystickConsole = transform()->Find("JoystickConsole");
    if (!leverConsole || !joystickConsole) return;
    leverHome = leverConsole->localPosition();
    joystickHome = joystickConsole->localPosition();
    ready = true;
    // Must follow ready = true, or Update would return at once. Since seenSettings starts at the
    // largest value, this call reads the setting straight away.
    Update();
}

void HandlesLayout::Update() {
    if (!ready || eng::Settings::generation() == seenSettings) return;
    seenSettings = eng::Settings::generation();
    Apply(eng::Settings::GetBool("controls", "leftHanded", false));
}

void HandlesLayout::Apply(bool leftHanded) {
    if (!ready) return;
    // Working from the recorded homes rather than current positions lets Apply run repeatedly with
    // the same result.
    leverConsole->SetLocalPosition(leftHanded ? joystickHome : leverHome);
    joystickConsole->SetLocalPosition(leftHanded ? leverHome : joystickHome);
    isSwapped = leftHanded;
}
