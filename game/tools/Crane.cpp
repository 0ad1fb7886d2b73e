/*
 * Turns each switch of the claw into a grab or a release. The trigger callbacks keep a list of
 * objects in reach and, while the claw is open and empty, record an unplaced one as the candidate.
 * Shutting hangs the candidate on the anchor if it is still in that list; opening drops the load.
 * The candidate and the holding and range flags are inherited state, shared with the lifting base.
 */
#include "game/tools/Crane.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/tools/CraneHandController.h"
#include "game/tools/MovableObject.h"

ENG_COMPONENT(Crane) {
    base<HandDefault>();
    field("currentModelRenderer", &Crane::currentModelRenderer);
    field("offset", &Crane::offset);
}

void Crane::Start() {
    craneHandController = GetComponentInChildren<CraneHandController>(true);
    FindAnchor();
}

eng::Vector3 Crane::GetMainShaftLocalAngle() { return {0.0f, 0.0f, -40.0f}; }

// Not a coroutine itself: jaws, grab and release are handled during the call, and only the
// callback waits a frame, in the base sequence.
eng::Sequence Crane::SetActionCoroutine(bool active, eng::Action OnComplate) {
    isCraneClosed = active;
    if (craneHandController) {
        if (active) craneHandController->Close();
        else craneHandController->Open();
    }
    LogClosed(active);
    if (isMovableObjectInRange && isCraneClosed) Grab();
    // Must come before the search below, which is skipped while a load is still held.
    if (isHoldingObject && !isCraneClosed) Release();
    if (!isCraneClosed && !isHoldingObject) {
        // Opened over an object that is already in reach (the claw came down
        // shut, or just let it go): shutting again takes it.
        for (auto& object : inReach)
            if (object && !object->IsPlaced() && !object->isPicked) SetCurrent(object.get());
    }
    return HandDefault::SetActionCoroutine(active, std::move(OnComplate));
}

void Crane::OnTriggerEnter(eng::Collider* other) {
    auto* object = other ? other->GetComponent<MovableObject>() : nullptr;
    if (!object) return;
    // An object can enter again while already listed, for instance through a second collider, and
    // is kept once.
    if (std::none_of(inReach.begin(), inReach.end(), [&](const auto& o) { return o.get() == object; }))
        inReach.push_back(object);
    isMovableObjectInRange = true;
    LogInRange(true);
    if (!isHoldingObject && !object->IsPlaced() && !isCraneClosed) SetCurrent(object);
}

void Crane::OnTriggerExit(eng::Collider* other) {
    if (!other || !other->CompareTag(MovableObject::kTag)) return;
    auto* object = other->GetComponent<MovableObject>();
    // Entries whose object no longer exists are swept out in the same pass.
    std::erase_if(inReach, [&](const auto& o) { return !o || o.get() == object; });
    isMovableObjectInRange = false;
    LogInRange(false);
}

bool Crane::CandidateStillGrabbable() const {
    eng::GameObject* go = currentMovableObject.get();
    auto* object = go ? go->GetComponent<MovableObject>() : nullptr;
    if (!object || object->IsPlaced() || object->isPicked) return false;
    return std::any_of(inReach.begin(), inReach.end(), [&](const auto& o) { return o.get() == object; });
}

void Crane::Grab() {
    // The candidate was recorded when it came into reach; by now it may have
    // rolled away or been placed, and snapping it back would be wrong.
    if (isHoldingObject || !CandidateStillGrabbable()) return;
    MovableObject* object = HangCurrentOnAnchor();
    if (!object) return;
    eng::Transform* t = object->transform();
    // A tween still moving the object would overwrite the position set next.
    eng::Tween::Kill(t);
    t->SetLocalPosition(offset);
    object->Pick();
    eng::Log::Info("Crane: Grabbed object -> " + object->name());
}

void Crane::Release() {
    MovableObject* object = DropCurrent();
    if (!object) return;
    object->UnPick();
    eng::Log::Info("Crane: Released object -> " + object->name());
}

// With a load on the anchor the vehicle layer is left out of the mask; an empty claw probes for it
// too.
LiftingTool::ProbeRule Crane::CarryingRule() const { return {terrainLayerMask, 3, 1.0f, 1.0f}; }
LiftingTool::ProbeRule Crane::EmptyRule() const { return {terrainLayerMask | vehicleLayerMask, 3, 1.0f, 1.0f}; }
