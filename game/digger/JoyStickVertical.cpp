/*
 * Holds the stick as one number from 0 to 1 and turns the arm to match through Place. While
 * isRotate is set, callers drive that number; otherwise Update eases it towards the default.
 * Letting go snaps to an end first, and the easing then starts from there.
 */
#include "game/digger/JoyStickVertical.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "game/digger/FullButton.h"

ENG_COMPONENT(JoyStickVertical) {
    field("dampening", &JoyStickVertical::dampening);
    field("minRot", &JoyStickVertical::minRot);
    field("maxRot", &JoyStickVertical::maxRot);
}

namespace {
// At a value of 1, going from the middle to an end takes a sixth of a second.
constexpr float kRatePerSecond = 3.0f;
}

void JoyStickVertical::Start() {
    currentValue = defaultValue;
    if (transform()->childCount() > 0) targetArm = transform()->GetChild(0);
    fullButton = GetComponentInChildren<::FullButton>(true);
}

void JoyStickVertical::Update() {
    if (isRotate) return;
    // The cap stops a long frame from overshooting: with dampening 4, 0.02 s closes 0.08 of the
    // gap, while 0.3 s would give 1.2 and is held at 1.
    float factor = std::min(eng::Time::deltaTime() * dampening, 1.0f);
    currentValue = eng::Mathf::Lerp(currentValue, defaultValue, factor);
    // At rest the stick shows its relaxed value; driving it as a rate would
    // carry it to the far end and never let it rest.
    SetRotationByValue(currentValue);
}

void JoyStickVertical::Place() {
    eng::Transform* arm = targetArm.get();
    eng::Transform* lo = minRot.get();
    eng::Transform* hi = maxRot.get();
    if (!arm || !lo || !hi) return;
    arm->SetRotation(eng::Quaternion::Lerp(lo->rotation(), hi->rotation(), currentValue));
}

void JoyStickVertical::SetRotation(float value) {
    currentValue = eng::Mathf::Clamp01(currentValue + eng::Time::deltaTime() * value * kRatePerSecond);
    Place();
}

void JoyStickVertical::SetRotationByValue(float value) {
    currentValue = eng::Mathf::Clamp01(value);
    Place();
}

void JoyStickVertical::SnapClosestAngle() {
    currentValue = currentValue < 0.5f ? 0.0f : 1.0f;
    Place();
    // The exact comparison works because the value was just set to 0 or 1.
    if (OnSnapping) OnSnapping(currentValue != 0.0f);
}

void JoyStickVertical::SetIsRotate(bool value) {
    // OnSnapping runs before the flag changes, so a listener still reads the old IsRotate.
    if (!value) SnapClosestAngle();
    isRotate = value;
}
