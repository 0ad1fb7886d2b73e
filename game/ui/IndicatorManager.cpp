/*
 * Shows one control hint, all six or none. Each choice first hides everything, so hints from an
 * earlier choice never linger. A single hint is found by its enum number, which ties the order of
 * the array from Hints to the order of the enum.
 */
#include "game/ui/IndicatorManager.h"

#include <string>

#include "engine/core/Errors.h"

ENG_ENUM(IndicatorManager::SelectedIndicator) {
    value("None", IndicatorManager::SelectedIndicator::None);
    value("LeverUp", IndicatorManager::SelectedIndicator::LeverUp);
    value("LeverDown", IndicatorManager::SelectedIndicator::LeverDown);
    value("JoystickUp", IndicatorManager::SelectedIndicator::JoystickUp);
    value("JoystickDown", IndicatorManager::SelectedIndicator::JoystickDown);
    value("JoystickLeft", IndicatorManager::SelectedIndicator::JoystickLeft);
    value("JoystickRight", IndicatorManager::SelectedIndicator::JoystickRight);
    value("All", IndicatorManager::SelectedIndicator::All);
}

ENG_COMPONENT(IndicatorManager) {
    field("leverUp", &IndicatorManager::leverUp);
    field("leverDown", &IndicatorManager::leverDown);
    field("joystickUp", &IndicatorManager::joystickUp);
    field("joystickDown", &IndicatorManager::joystickDown);
    field("joystickLeft", &IndicatorManager::joystickLeft);
    field("joystickRight", &IndicatorManager::joystickRight);
}

// Hints start hidden, whatever state the scene gives them.
void IndicatorManager::Start() { HideAll(); }

// An entry is null when its object is not set, so users of the array test each one.
std::array<eng::GameObject*, 6> IndicatorManager::Hints() const {
    // In the order of SelectedIndicator, from LeverUp on.
    return {leverUp.get(), leverDown.get(), joystickUp.get(), joystickDown.get(), joystickLeft.get(), joystickRight.get()};
}

void IndicatorManager::HideAll() {
    for (eng::GameObject* hint : Hints())
        if (hint) hint->SetActive(false);
}

void IndicatorManager::SetActiveIndicator(SelectedIndicator selectedIndicator) {
    auto raw = static_cast<int32_t>(selectedIndicator);
    // Tested before anything is hidden, so a bad value throws and leaves the current hints as they
    // are.
    if (raw < 0 || raw > static_cast<int32_t>(SelectedIndicator::All))
        throw eng::ArgumentOutOfRangeException("selectedIndicator", "No indicator " + std::to_string(raw));
    HideAll();
    auto hints = Hints();
    if (selectedIndicator == SelectedIndicator::All) {
        for (eng::GameObject* hint : hints)
            if (hint) hint->SetActive(true);
    } else if (selectedIndicator != SelectedIndicator::None) {
        // None takes number 0 and has no entry, hence the shift by one: LeverUp, number 1, is at
        // index 0, and JoystickUp, number 3, at index 2.
        if (eng::GameObject* hint = hints[raw - 1]) hint->SetActive(true);
    }
}
