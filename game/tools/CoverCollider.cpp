/*
 * Gathers the colliders the component search returns once, at creation, then switches them as one
 * group, passing over references that have become empty.
 */
#include "game/tools/CoverCollider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

void CoverCollider::Awake() {
    colliders.clear();
    for (eng::Collider* c : GetComponentsInChildren<eng::Collider>()) colliders.emplace_back(c);
    SetActive(false);
}

void CoverCollider::SetActive(bool active) {
    for (const auto& c : colliders)
        if (c) c->SetEnabled(active);
}

ENG_COMPONENT(CoverCollider) {}
