#include "game/fx/HandAmountChecker.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/tools/CollactableRock.h"

void HandAmountChecker::Start() { rocks.clear(); }

void HandAmountChecker::OnTriggerEnter(eng::Collider* other) {
    CollactableRock* rock = other ? other->GetComponent<CollactableRock>() : nullptr;
    if (!rock) return;
    if (std::none_of(rocks.begin(), rocks.end(), [rock](const auto& r) { return r.get() == rock; }))
        rocks.emplace_back(rock);
    if (count() >= kFullAmount) isFull = true;
}

// Entering at 50 fills it and leaving down to 50 empties it: the two edges
// overlap on purpose, so exactly 50 reads full only after an entry.
void HandAmountChecker::OnTriggerExit(eng::Collider* other) {
    CollactableRock* rock = other ? other->GetComponent<CollactableRock>() : nullptr;
    if (!rock) return;
    std::erase_if(rocks, [rock](const auto& r) { return r.get() == rock; });
    if (count() <= kFullAmount) isFull = false;
}

ENG_COMPONENT(HandAmountChecker) {
    field("isFull", &HandAmountChecker::isFull);
    field("targetAmount", &HandAmountChecker::targetAmount);
}
