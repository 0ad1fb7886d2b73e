/*
 * Writes the controls legend from the player's bindings and shows its panel only while fingers are
 * not in use. Update polls the settings generation and the pad connection, rebuilds the caption
 * through Refresh when either changed, then sets the panel's visibility from the last press.
 */
#include "game/ui/KeyLegend.h"

#include <cctype>

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/storage/Settings.h"

ENG_COMPONENT(KeyLegend) {
    field("panel", &KeyLegend::panel);
    field("caption", &KeyLegend::caption);
}

namespace {
std::string Upper(std::string s) {
    // toupper is undefined for negative values, so a plain char must pass through unsigned char
    // first.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

std::string KeyLegend::Describe(const ControlBindings& b, bool padConnected) {
    auto key = [](const std::vector<std::string>& keys) { return Upper(ControlBindings::First(keys)); };
    std::string text = key(b.lift) + " / " + key(b.lower) + "   LIFT / LOWER\n" + key(b.left) + " / " + key(b.right) +
                       "   SWING\n" + key(b.lever) + "   LEVER\nENTER   START / GO ON";
    if (padConnected) text += "\nPAD: STICK, " + Upper(b.padLever) + " LEVER, START";
    return text;
}

void KeyLegend::Start() { Refresh(); }

void KeyLegend::Refresh() {
    // Both values are noted along with the rebuild, so Update leaves the caption alone until one
    // of them differs again.
    settingsGeneration = eng::Settings::generation();
    padShown = eng::Input::padConnected();
    if (caption) caption->text = Describe(ControlBindings::FromSettings(), padShown);
}

void KeyLegend::Update() {
    if (settingsGeneration != eng::Settings::generation() || padShown != eng::Input::padConnected()) Refresh();
    eng::InputSystem* in = eng::Input::system();
    if (!panel || !in) return;
    // Before any press a phone, or a finger on the screen, already says "touch device".
    bool touch = in->lastPressFrame() >= 0 ? in->lastPressWasFinger() : (eng::Application::isTouchFirst() || !in->touches().empty());
    // The two being equal means the panel is in the wrong state (shown during touch, or hidden
    // without it), so SetActive runs only on a change.
    if (panel->activeSelf() == touch) panel->SetActive(!touch);
}
