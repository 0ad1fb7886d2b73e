/*
 * Turns one pointer's press into a stick value and a knob position. The press event records the
 * pointer id, and from then on Update looks that finger up in the input system each frame, so no
 * drag events are needed. Follow does the geometry for both. Every way of letting go ends in
 * Release, which resets the state.
 */
#include "engine/ui/Joystick.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

ENG_ENUM(eng::JoystickAxes) {
    value("Both", eng::JoystickAxes::Both);
    value("Vertical", eng::JoystickAxes::Vertical);
    value("Horizontal", eng::JoystickAxes::Horizontal);
}

ENG_COMPONENT(eng::Joystick) {
    field("radius", &eng::Joystick::radius);
    field("deadZone", &eng::Joystick::deadZone);
    field("axes", &eng::Joystick::axes);
    field("base", &eng::Joystick::base);
    field("knob", &eng::Joystick::knob);
}

namespace eng {

void Joystick::Awake() {
    if (!base) base = GetComponent<RectTransform>();
    if (!knob)
        for (Transform* child : transform()->children())
            if (auto* rt = child->gameObject()->GetComponent<RectTransform>()) {
                knob = rt;
                break;
            }
}

float Joystick::Radius() const {
    if (radius > 0) return radius;
    RectTransform* b = base.get();
    // The floor of 1 keeps Follow from dividing by zero when the base has no width.
    return b ? std::max(b->canvasRect().width * 0.5f, 1.0f) : 1.0f;
}

Vector2 Joystick::Follow(Vector2 screenPoint) {
    RectTransform* b = base.get();
    Canvas* canvas = b ? b->canvas() : nullptr;
    Vector2 p;
    if (!b || !canvas || !canvas->ScreenToCanvas(screenPoint, p)) return value_;
    float r = Radius();
    Vector2 towards = p - b->canvasRect().center();
    // The locked axis is dropped before clamping so the other keeps its full travel: (30, 40) with
    // radius 25 gives (0, 25), not 20.
    if (axes == JoystickAxes::Vertical) towards.x = 0;
    if (axes == JoystickAxes::Horizontal) towards.y = 0;
    Vector2 offset = Vector2::ClampMagnitude(towards, r);
    if (RectTransform* k = knob.get()) k->anchoredPosition = offset;
    Vector2 v = offset / r;
    // The knob has already moved, so it shows offsets that read as zero: 3 units of 50 is 0.06,
    // below a dead zone of 0.1.
    return v.magnitude() < Mathf::Clamp01(deadZone) ? Vector2{} : v;
}

void Joystick::OnPointerEvent(EventTriggerType type, const PointerEventData& data) {
    if (type == EventTriggerType::PointerDown) {
        if (pressed_) return;  // one finger at a time
        pressed_ = true;
        pointerId_ = data.pointerId;
        // Set before OnPressed so that its listeners already read the new value.
        value_ = Follow(data.position);
        OnPressed.Raise();
    } else if (type == EventTriggerType::PointerUp && pressed_ && data.pointerId == pointerId_) {
        Release();
    }
}

void Joystick::Update() {
    if (!pressed_) return;
    InputSystem* in = Input::system();
    const Finger* finger = nullptr;
    if (in)
        for (const Finger& f : in->fingers())
            if (f.index == pointerId_ && !f.up) finger = &f;
    if (!finger) {
        Release();  // the press went away without reaching us (cancelled, focus lost)
        return;
    }
    value_ = Follow(finger->screenPosition);
    OnValue.Raise(value_);
}

void Joystick::OnDisable() {
    if (pressed_) Release();
}

void Joystick::Release() {
    // State is cleared before OnReleased, so listeners see an unpressed stick at zero.
    pressed_ = false;
    value_ = {};
    if (RectTransform* k = knob.get()) k->anchoredPosition = {};
    OnReleased.Raise();
}

}  // namespace eng
