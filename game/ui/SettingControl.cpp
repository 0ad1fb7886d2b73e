/*
 * Shows one stored setting on a panel row and changes it by buttons. A tap goes through Up or Down
 * to Step, which reads value(), stores the new value and refreshes the label. The row keeps no
 * copy of the value: Update watches the settings generation, so changes made elsewhere show up
 * too.
 */
#include "game/ui/SettingControl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/storage/Settings.h"

ENG_ENUM(SettingDisplay) {
    value("Percent", SettingDisplay::Percent);
    value("Factor", SettingDisplay::Factor);
    value("OnOff", SettingDisplay::OnOff);
}

ENG_COMPONENT(SettingControl) {
    field("section", &SettingControl::section);
    field("key", &SettingControl::key);
    field("display", &SettingControl::display);
    field("minimum", &SettingControl::minimum);
    field("maximum", &SettingControl::maximum);
    field("step", &SettingControl::step);
    field("defaultValue", &SettingControl::defaultValue);
}

void SettingControl::Bind(const char* child, void (SettingControl::*handler)()) {
    eng::Transform* t = transform()->Find(child);
    eng::Button* b = t ? t->gameObject()->GetComponent<eng::Button>() : nullptr;
    // A missing button is no error, since a row may have Minus and Plus or just a Toggle.
    if (!b) return;
    b->OnClick.Add(this, handler);
    bound.emplace_back(b, handler);
}

void SettingControl::Start() {
    Bind("Minus", &SettingControl::Down);
    Bind("Plus", &SettingControl::Up);
    Bind("Toggle", &SettingControl::Up);
    if (eng::Transform* t = transform()->Find("Value")) valueLabel = t->gameObject()->GetComponentInChildren<eng::Text>(true);
    Refresh();
}

void SettingControl::OnDestroy() {
    for (auto& [b, handler] : bound)
        if (b) b->OnClick.Remove(this, handler);
    bound.clear();
}

void SettingControl::Update() {
    if (eng::Settings::generation() != seenSettings) Refresh();
}

float SettingControl::value() const {
    if (display == SettingDisplay::OnOff) return eng::Settings::GetBool(section, key, defaultValue > 0.5f) ? 1.0f : 0.0f;
    // A stored number outside the range is clamped for use here, but the file is not rewritten
    // until the next step.
    return std::clamp(eng::Settings::GetFloat(section, key, defaultValue), minimum, maximum);
}

void SettingControl::Step(int direction) {
    if (display == SettingDisplay::OnOff) {
        eng::Settings::SetBool(section, key, value() < 0.5f);
    } else {
        float v = value() + static_cast<float>(direction) * step;
        // Whole steps from the minimum, so repeated taps never drift to 0.30000001.
        if (step > 0.0f) v = minimum + std::round((v - minimum) / step) * step;
        // Snapping can pass the maximum when the range is not a whole number of steps. With 0 to 1
        // in steps of 0.3, going up from 0.9 gives 1.2, held to 1; going down from 1 gives 0.7,
        // which snaps to 0.6.
        v = std::clamp(v, minimum, maximum);
        // Stored to three decimals, so a step finer than 0.001 would be lost.
        eng::Settings::SetFloat(section, key, std::round(v * 1000.0f) / 1000.0f);
    }
    Refresh();
}

std::string SettingControl::Describe(float v) const {
    char text[32];
    switch (display) {
        case SettingDisplay::OnOff: return v > 0.5f ? "ON" : "OFF";
        case SettingDisplay::Factor: std::snprintf(text, sizeof text, "%.1fx", static_cast<double>(v)); return text;
        case SettingDisplay::Percent: break;
    }
    // Rounded rather than cut, so a float just below 0.8 still reads 80%.
    std::snprintf(text, sizeof text, "%d%%", static_cast<int>(std::lround(v * 100.0f)));
    return text;
}

void SettingControl::Refresh() {
    seenSettings = eng::Settings::generation();
    if (valueLabel) valueLabel->text = Describe(value());
}
