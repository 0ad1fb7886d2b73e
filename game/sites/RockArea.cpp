/*
 * Tracks which lumps lie in the yard's volume and can restore the pile from a snapshot. The
 * trigger handlers keep the list of lumps inside; a delayed sequence copies that list into hidden
 * objects, and RefillRocks swaps the present lumps for fresh copies of those. A refill before the
 * snapshot only empties the volume.
 */
#include "game/sites/RockArea.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Sequence.h"
#include "engine/physics/Collider.h"
#include "game/tools/CollactableRock.h"

ENG_COMPONENT(RockArea) { field("saveTimer", &RockArea::saveTimer); }

void RockArea::Start() {
    insideRocks.clear();
    rocks.clear();
    StartSequence(SaveAfterDelay());
}

eng::Sequence RockArea::SaveAfterDelay() {
    // The wait lets lumps enter the trigger first; those not yet listed when it ends are left out
    // of the snapshot.
    co_await eng::WaitSeconds(saveTimer);
    SaveRocks();
}

bool RockArea::Inside(const CollactableRock* rock) const {
    return std::any_of(insideRocks.begin(), insideRocks.end(), [rock](const auto& r) { return r.get() == rock; });
}

void RockArea::OnTriggerEnter(eng::Collider* other) {
    CollactableRock* rock = other ? other->gameObject()->GetComponentInParent<CollactableRock>() : nullptr;
    // A lump with several colliders enters several times, and a second entry in the list would put
    // two copies in the snapshot.
    if (rock && !Inside(rock)) insideRocks.emplace_back(rock);
}

void RockArea::OnTriggerExit(eng::Collider* other) {
    CollactableRock* rock = other ? other->gameObject()->GetComponentInParent<CollactableRock>() : nullptr;
    if (!rock) return;
    std::erase_if(insideRocks, [rock](const auto& r) { return r.get() == rock; });
}

void RockArea::SaveRocks() {
    for (const auto& r : insideRocks) {
        CollactableRock* rock = r.get();
        if (!rock) continue;
        eng::Transform* t = rock->transform();
        eng::GameObject* copy = eng::Instantiate(rock->gameObject(), t->position(), t->rotation());
        copy->SetActive(false);
        rocks.emplace_back(copy);
    }
}

void RockArea::RefillRocks() {
    for (const auto& r : insideRocks)
        if (CollactableRock* rock = r.get()) eng::Destroy(rock->gameObject());
    // The new lumps are not added here; they are listed again through OnTriggerEnter.
    insideRocks.clear();
    for (const auto& c : rocks) {
        eng::GameObject* hidden = c.get();
        if (!hidden) continue;
        eng::Transform* t = hidden->transform();
        // Copies are made from the hidden object, which stays in the snapshot, so the pile can be
        // refilled repeatedly.
        eng::GameObject* live = eng::Instantiate(hidden, t->position(), t->rotation());
        live->SetActive(true);
    }
}
