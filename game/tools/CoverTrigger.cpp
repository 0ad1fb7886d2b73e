/*
 * Handles colliders that carry a CollactableRock as they cross the volume: entering makes the
 * rock's body dynamic, leaving clears its parent. Colliders without that component change nothing.
 */
#include "game/tools/CoverTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/tools/CollactableRock.h"

void CoverTrigger::Awake() { col = GetComponent<eng::Collider>(); }

void CoverTrigger::OnTriggerEnter(eng::Collider* other) {
    if (!other) return;
    auto* rock = other->GetComponent<CollactableRock>();
    if (rock && rock->rb) rock->rb->isKinematic = false;
}

void CoverTrigger::OnTriggerExit(eng::Collider* other) {
    if (!other || !other->GetComponent<CollactableRock>()) return;
    other->transform()->SetParent(nullptr, true);
}

ENG_COMPONENT(CoverTrigger) {}
