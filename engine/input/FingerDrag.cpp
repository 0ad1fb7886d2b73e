/*
 * Turns pointer movement into a clamped local rotation, one frame at a time. Update takes the
 * first usable finger from the input system and hands its pixel movement to ApplyDrag, which can
 * also be called directly.
 */
#include "engine/input/FingerDrag.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/RevertTransform.h"

ENG_COMPONENT(eng::FingerDrag) {
    field("horizontalDegreesPerPixel", &eng::FingerDrag::horizontalDegreesPerPixel);
    field("verticalDegreesPerPixel", &eng::FingerDrag::verticalDegreesPerPixel);
    field("minAngles", &eng::FingerDrag::minAngles);
    field("maxAngles", &eng::FingerDrag::maxAngles);
    field("ignoreStartedOverGui", &eng::FingerDrag::ignoreStartedOverGui);
}

namespace eng {

const Finger* FingerDrag::DrivingFinger() const {
    InputSystem* input = Input::system();
    if (!input) return nullptr;
    for (const Finger& f : input->fingers()) {
        // A released finger is still listed for a frame; skipping it lets the next held one take
        // over.
        if (f.up) continue;
        if (ignoreStartedOverGui && f.startedOverGui) continue;
        return &f;
    }
    return nullptr;
}

void FingerDrag::Update() {
    const Finger* f = DrivingFinger();
    if (!f) return;
    Vector2 delta = f->screenDelta();
    if (delta == Vector2{}) return;
    ApplyDrag(delta);
}

void FingerDrag::ApplyDrag(Vector2 delta) {
    Transform* t = transform();
    Vector3 e = t->localEulerAngles();
    Vector3 turned;
    bool changed = false;
    for (int i = 0; i < 3; ++i) {
        // Limits are in -180..180, so an angle read as 350 must become -10 first; otherwise limits
        // of -30..30 would clamp it to 30.
        float before = Mathf::WrapAngle180(e[i]);
        float angle = before + horizontalDegreesPerPixel[i] * delta.x + verticalDegreesPerPixel[i] * delta.y;
        turned[i] = Mathf::Clamp(angle, minAngles[i], maxAngles[i]);
        // Compared after clamping: pushing further against a limit counts as no change and leaves
        // a running revert alone.
        changed |= turned[i] != before;
    }
    if (!changed) return;
    // The finger holds the part now; an easing back would pull against it.
    if (auto* revert = GetComponent<RevertTransform>()) revert->StopRevert();
    t->SetLocalEulerAngles(turned);
}

}  // namespace eng
