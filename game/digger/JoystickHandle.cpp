/*
 * Turns the stick's tilt angles into a two-axis value and matching boot weights. The shared
 * HandleSelect event switches the finger drag on or off, and that same switch decides whether
 * Update raises JoystickUpdate. The tilt is still read after release, so the boot follows the
 * stick as it springs back.
 */
#include "game/digger/JoystickHandle.h"

#include "engine/core/Log.h"
#include "game/digger/HandleSelector.h"

ENG_COMPONENT(JoystickHandle) {
    field("joystickTr", &JoystickHandle::joystickTr);
    field("rubberRenderer", &JoystickHandle::rubberRenderer);
}

void JoystickHandle::Awake() {
    dragUpdater = GetComponentInChildren<eng::FingerDrag>(true);
    revertTransform = GetComponentInChildren<eng::RevertTransform>(true);
    if (!dragUpdater) eng::Log::Error("JoystickHandle " + name() + ": no FingerDrag in its hierarchy", this);
    if (!revertTransform) eng::Log::Error("JoystickHandle " + name() + ": no RevertTransform in its hierarchy", this);
}

void JoystickHandle::OnEnable() { HandleSelector::HandleSelect.Add(this, &JoystickHandle::OnHandleSelected); }

void JoystickHandle::OnDisable() { HandleSelector::HandleSelect.Remove(this, &JoystickHandle::OnHandleSelected); }

void JoystickHandle::OnHandleSelected(HandleType type) {
    // Choosing the lever also ends dragging here, but only None starts the spring back.
    if (dragUpdater) dragUpdater->SetEnabled(type == HandleType::Joystick);
    if (type == HandleType::None && revertTransform) revertTransform->Revert();
}

void JoystickHandle::Update() {
    if (!joystickTr) return;
    eng::Vector3 e = joystickTr->localEulerAngles();
    float ax = e.x, az = e.z;
    float x = 0.0f, y = 0.0f;
    // Angles read back in [0, 360): above 180 is a tilt the negative way.
    if (ax > 180.0f) {
        // Clearing the opposite shape keeps an old bend from lingering when the stick crosses
        // upright.
        SetBootShape(2, 0.0f);
        SetBootShape(3, (360.0f - ax) * kWeightPerDegree);
        // An angle of 350 is a 10 degree tilt: weight 33.3 and x = -0.33.
        x = (360.0f - ax) * -kValuePerDegree;
    } else if (ax < 180.0f) {
        SetBootShape(2, ax * kWeightPerDegree);
        SetBootShape(3, 0.0f);
        x = ax * kValuePerDegree;
    }
    if (az >= 180.0f) {
        SetBootShape(0, (360.0f - az) * kWeightPerDegree);
        SetBootShape(1, 0.0f);
        // The sign is the reverse of the x axis: 350 gives y = 0.33, and 10 gives -0.33.
        y = (360.0f - az) * kValuePerDegree;
    } else {
        SetBootShape(0, 0.0f);
        SetBootShape(1, az * kWeightPerDegree);
        y = az * -kValuePerDegree;
    }
    tiltValue = {x, y};
    // tiltValue is stored even when nobody holds the stick; listeners hear of it only during a
    // drag.
    if (dragUpdater && dragUpdater->enabled()) JoystickUpdate.Raise(tiltValue);
}

void JoystickHandle::SetBootShape(int index, float weight) {
    // A boot with fewer shapes just does not bend that way (no line per frame).
    if (rubberRenderer && index < rubberRenderer->blendShapeCount()) rubberRenderer->SetBlendShapeWeight(index, weight);
}
