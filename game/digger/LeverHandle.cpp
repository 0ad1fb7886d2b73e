#include "game/digger/LeverHandle.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "game/digger/HandleSelector.h"

bool LeverHandle::IsTapInProgress = false;

ENG_COMPONENT(LeverHandle) {}

void LeverHandle::Awake() {
    // Static flags outlive the scene that set them.
    IsTapInProgress = false;
    dragUpdater = GetComponentInChildren<eng::FingerDrag>(true);
    revertTransform = GetComponentInChildren<eng::RevertTransform>(true);
    if (!dragUpdater) eng::Log::Error("LeverHandle " + name() + ": no FingerDrag in its hierarchy", this);
    if (!revertTransform) eng::Log::Error("LeverHandle " + name() + ": no RevertTransform in its hierarchy", this);
    initialRot = MovingPartAngle();
    currentValue = false;
}

void LeverHandle::OnEnable() {
    HandleSelector::HandleSelect.Add(this, &LeverHandle::OnHandleSelected);
    if (eng::InputSystem* input = eng::Input::system())
        tapToken = input->OnFingerTap.Add([this](const eng::Finger& f) { OnTap(f); });
}

void LeverHandle::OnDisable() {
    HandleSelector::HandleSelect.Remove(this, &LeverHandle::OnHandleSelected);
    if (eng::InputSystem* input = eng::Input::system()) input->OnFingerTap.RemoveToken(tapToken);
    tapToken = 0;
}

float LeverHandle::MovingPartAngle() const {
    eng::Transform* part = dragUpdater ? dragUpdater->transform() : transform();
    return part->localEulerAngles().x;
}

void LeverHandle::OnHandleSelected(HandleType type) {
    if (dragUpdater) dragUpdater->SetEnabled(type == HandleType::Lever);
    if (type == HandleType::Lever) {
        initialRot = MovingPartAngle();
        return;
    }
    if (type != HandleType::None) return;

    IsTapInProgress = false;
    float x = MovingPartAngle();
    // Angles come back through a quaternion, so a turn of exactly 10 degrees may
    // read as 9.99997; a thousandth of a degree absorbs that round trip.
    bool turnedEnough = std::fabs(x - initialRot) >= kFlipAngle - 1e-3f;
    // Angles read back in [0, 360): below 180 the lever rested on the on side.
    if (initialRot < 180.0f && turnedEnough) {
        AimAt(kOffAngle);
        if (currentValue) Report(false);
    } else if (initialRot > 180.0f && turnedEnough) {
        AimAt(kOnAngle);
        if (!currentValue) Report(true);
    }
    // Without a flip the lever eases back to where it rested, after one to the other side.
    if (revertTransform) revertTransform->Revert();
}

void LeverHandle::OnTap(const eng::Finger& /*finger*/) {
    if (!IsTapInProgress) return;
    IsTapInProgress = false;
    // The release that follows the tap starts the ease to the new side.
    bool newValue = initialRot > 180.0f;
    if (currentValue == newValue) return;
    AimAt(newValue ? kOnAngle : kOffAngle);
    Report(newValue);
}

bool LeverHandle::Toggle() {
    if (HandleSelector::IsLeverActionInProgress) return false;
    if (dragUpdater && dragUpdater->enabled()) return false;
    bool newValue = !currentValue;
    AimAt(newValue ? kOnAngle : kOffAngle);
    Report(newValue);
    if (revertTransform) revertTransform->Revert();
    return true;
}

void LeverHandle::AimAt(float angle) {
    if (revertTransform) revertTransform->SetTargetRotation(eng::Quaternion::Euler(angle, 0, 0));
}

void LeverHandle::Report(bool value) {
    currentValue = value;
    HandleSelector::IsLeverActionInProgress = true;
    LeverUpdate.Raise(value);
}

void LeverHandle::SetLever(bool isOn) {
    AimAt(isOn ? kOnAngle : kOffAngle);
    if (revertTransform) revertTransform->Revert();
    LeverUpdate.Raise(isOn);
    currentValue = isOn;
}
