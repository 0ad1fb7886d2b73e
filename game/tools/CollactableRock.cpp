/*
 * Fetches the lump's rigid body on creation and registers its three state flags as named data
 * fields.
 */
#include "game/tools/CollactableRock.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

void CollactableRock::Awake() { rb = GetComponent<eng::Rigidbody>(); }

ENG_COMPONENT(CollactableRock) {
    field("isDrop", &CollactableRock::isDrop);
    field("isInTruck", &CollactableRock::isInTruck);
    field("isInArea", &CollactableRock::isInArea);
}
