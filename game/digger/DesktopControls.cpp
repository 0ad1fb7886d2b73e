#include "game/digger/DesktopControls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/storage/Settings.h"
#include "engine/core/Mathf.h"
#include "engine/input/FingerDrag.h"
#include "engine/input/RevertTransform.h"
#include "game/digger/JoystickHandle.h"
#include "game/digger/LeverHandle.h"
#include "game/fx/SC_EditorFlyCamera.h"

ENG_COMPONENT(DesktopControls) {}

namespace {
// A trigger counts as pressed past half way; released below a third, so a
// trigger resting near the middle does not chatter.
constexpr float kTriggerPress = 0.5f;
constexpr float kTriggerRelease = 0.33f;

bool AnyHeld(const std::vector<std::string>& keys) {
    return std::any_of(keys.begin(), keys.end(), [](const std::string& k) { return eng::Input::GetKey(k); });
}
bool AnyDown(const std::vector<std::string>& keys) {
    return std::any_of(keys.begin(), keys.end(), [](const std::string& k) { return eng::Input::GetKeyDown(k); });
}
}  // namespace

void DesktopControls::Start() {
    input = GetComponent<SimpleDiggerInput>();
    if (!input) eng::Log::Error("DesktopControls " + name() + ": no SimpleDiggerInput on its object; keys and pad do nothing", this);
    ReadBindingsIfChanged();
}

void DesktopControls::ReadBindingsIfChanged() {
    unsigned long long now = eng::Settings::generation();
    if (now == settingsGeneration) return;
    settingsGeneration = now;
    bindings = ControlBindings::FromSettings();
}

eng::Vector2 DesktopControls::KeyValue() const {
    auto axis = [](bool plus, bool minus) { return (plus ? 1.0f : 0.0f) - (minus ? 1.0f : 0.0f); };
    return {axis(AnyHeld(bindings.lift), AnyHeld(bindings.lower)), axis(AnyHeld(bindings.right), AnyHeld(bindings.left))};
}

eng::Vector2 DesktopControls::PadValue() const {
    auto dead = [this](float v) { return std::fabs(v) < bindings.deadzone ? 0.0f : v; };
    // Stick up lifts like W, stick right swings right like D.
    return {dead(eng::Input::GetPadAxis("lefty")), dead(eng::Input::GetPadAxis("leftx"))};
}

eng::Vector2 DesktopControls::Value() const {
    eng::Vector2 v = KeyValue() + PadValue();
    return {std::clamp(v.x, -1.0f, 1.0f), std::clamp(v.y, -1.0f, 1.0f)};
}

bool DesktopControls::LeverPressed() {
    bool pressed = AnyDown(bindings.lever);
    if (ControlBindings::IsPadTrigger(bindings.padLever)) {
        float t = eng::Input::GetPadAxis(bindings.padLever);
        if (!padTriggerHeld && t >= kTriggerPress) {
            padTriggerHeld = true;
            pressed = true;
        } else if (padTriggerHeld && t < kTriggerRelease) {
            padTriggerHeld = false;
        }
    } else if (eng::Input::GetPadButtonDown(bindings.padLever)) {
        pressed = true;
    }
    return pressed;
}

void DesktopControls::Update() {
    if (!input) return;
    eng::InputSystem* in = eng::Input::system();
    // Under the developers' fly camera W/A/S/D fly; the digger stays put.
    if (!in || !in->keysOrPadActive() || SC_EditorFlyCamera::Flying()) {
        // Most frames on a phone: nothing bound can be down, so no lookups.
        ShowOnJoystick({0.0f, 0.0f});
        return;
    }
    ReadBindingsIfChanged();
    if (LeverPressed() && input->leverHandle) input->leverHandle->Toggle();
    eng::Vector2 v = Value();
    ShowOnJoystick(v);
    // Nothing held sends nothing, as a joystick nobody holds reports nothing.
    if (v.x != 0.0f || v.y != 0.0f) input->OnCircleJoystickMove(v);
}

void DesktopControls::ShowOnJoystick(eng::Vector2 v) {
    JoystickHandle* stick = input->joystickHandle.get();
    eng::Transform* tilt = stick ? stick->joystickTr.get() : nullptr;
    if (!tilt) return;
    // A finger on the joystick has it; its report is the one that counts.
    auto* drag = tilt->GetComponent<eng::FingerDrag>();
    if (drag && drag->enabled()) return;
    auto* spring = tilt->GetComponent<eng::RevertTransform>();
    if (v.x == 0.0f && v.y == 0.0f) {
        if (tiltShown && spring) spring->Revert();
        tiltShown = false;
        return;
    }
    // The joystick reads 0.033 per degree, x from its forward tilt and y against its sideways one.
    constexpr float kMaxTilt = 30.0f;
    float ax = eng::Mathf::Clamp(v.x / JoystickHandle::kValuePerDegree, -kMaxTilt, kMaxTilt);
    float az = eng::Mathf::Clamp(-v.y / JoystickHandle::kValuePerDegree, -kMaxTilt, kMaxTilt);
    if (spring) spring->StopRevert();
    tilt->SetLocalEulerAngles({ax, 0.0f, az});
    tiltShown = true;
}
