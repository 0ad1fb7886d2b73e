/*
 * Both callbacks switch the other object off with SetActive(false), after a null check, so it
 * still exists and can be activated again.
 */
#include "game/fx/DestroyTriggerOrCollision.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

ENG_COMPONENT(DestroyTriggerOrCollision) {}

void DestroyTriggerOrCollision::OnTriggerEnter(eng::Collider* other) {
    if (other) other->gameObject()->SetActive(false);
}

void DestroyTriggerOrCollision::OnCollisionEnter(const eng::Collision& collision) {
    if (collision.gameObject) collision.gameObject->SetActive(false);
}
