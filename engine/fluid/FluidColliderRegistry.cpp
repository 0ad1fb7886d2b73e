/*
 * Keeps two parallel vectors, one of entries and one of live flags, where an index is a position
 * in both. Add appends to both and Remove only clears the flag, which is why an index is not
 * handed out twice. The lookups go through Find, which checks range and flag.
 */
#include "engine/fluid/FluidColliderRegistry.h"

#include "engine/core/World.h"
#include "engine/fluid/FluidCollider.h"
#include "engine/physics/Collider.h"

namespace eng {

FluidColliderRegistry& FluidColliderRegistry::Current() { return World::Current().GetSystem<FluidColliderRegistry>(); }

// Slot 0 is filled from the start, so the first call returns 1. Appending may move the entries, so
// a pointer from Find must not be kept across a call.
int FluidColliderRegistry::Add(FluidCollider* owner) {
    entries_.push_back({owner ? owner->collider() : nullptr, owner});
    live_.push_back(1);
    return static_cast<int>(entries_.size()) - 1;
}

// Index 0 and unknown indices are ignored, and removing twice does no harm.
void FluidColliderRegistry::Remove(int index) {
    if (index > 0 && index < static_cast<int>(live_.size())) live_[index] = 0;
}

const FluidColliderRegistry::Entry* FluidColliderRegistry::Find(int index) const {
    if (index <= 0 || index >= static_cast<int>(live_.size()) || !live_[index]) return nullptr;
    return &entries_[index];
}

Component* FluidColliderRegistry::Owner(int index) const {
    const Entry* e = Find(index);
    return e ? e->owner.get() : nullptr;
}

Collider* FluidColliderRegistry::ColliderOf(int index) const {
    const Entry* e = Find(index);
    if (!e) return nullptr;
    // The owner may have been pointed at another collider since it registered.
    if (auto* fc = dynamic_cast<FluidCollider*>(e->owner.get())) return fc->collider();
    return e->collider.get();
}

std::vector<int> FluidColliderRegistry::indices() const {
    std::vector<int> out;
    for (int i = 1; i < static_cast<int>(live_.size()); ++i)
        if (live_[i]) out.push_back(i);
    return out;
}

}  // namespace eng
