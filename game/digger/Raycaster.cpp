/*
 * Turns mouse input into hold, drag and release calls on the object under the pointer. A press
 * casts a ray and stores the hit target; later frames send it movement until the button is up, and
 * StopHold ends the hold.
 */
#include "game/digger/Raycaster.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

ENG_COMPONENT(Raycaster) { field("mainCam", &Raycaster::mainCam); }

void Raycaster::Start() {
    if (!mainCam) mainCam = eng::Camera::main();
}

// The target is stored as a component reference and cast back to the interface on each use, which
// gives null once the reference is empty.
IInterectable* Raycaster::Held() const { return dynamic_cast<IInterectable*>(_Interectable.get()); }

void Raycaster::Update() {
    eng::Vector2 p = eng::Input::mousePosition();
    eng::Vector3 pointer{p.x, p.y, 0.0f};
    if (eng::Input::GetMouseButtonDown(0)) {
        TryStartHold(pointer);
        return;
    }
    if (_Interectable && !Held()) _Interectable = nullptr;  // its object went away mid-hold
    if (!_Interectable) return;
    if (eng::Input::GetMouseButton(0)) {
        StepHold(pointer);
        return;
    }
    realesePoint = pointer;
    IInterectable* held = Held();
    // Cleared before the callback, so the hold is already over while StopHold runs; held had to be
    // fetched first.
    _Interectable = nullptr;
    held->StopHold(realesePoint);
}

void Raycaster::TryStartHold(eng::Vector3 pointer) {
    // A camera enabled after the first frame is taken on the first press.
    if (!mainCam) mainCam = eng::Camera::main();
    if (!mainCam) return;
    eng::RaycastHit hit;
    if (!eng::Physics::Raycast(mainCam->ScreenPointToRay(pointer), hit)) return;
    if (!hit.collider) return;
    IInterectable* target = hit.collider->gameObject()->GetComponent<IInterectable>();
    if (!target) return;
    // A cross-cast from the interface to the component base of the same object.
    _Interectable = dynamic_cast<eng::Component*>(target);
    startPoint = pointer;
    deltaPositon = {};
    // From the origin, not the press: the first step is then a jump, and dropped.
    lastPositon = {};
    target->StartHold(startPoint);
}

void Raycaster::StepHold(eng::Vector3 pointer) {
    currentPositon = pointer;
    deltaPositon = currentPositon - lastPositon;
    lastPositon = currentPositon;
    // lastPositon has already advanced, so a step that is too long is dropped, not added to the
    // next one.
    if (deltaPositon.sqrMagnitude() < kMaxStepSqr) Held()->Dragging(deltaPositon);
}
