#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"

namespace eng {

class Collider;
class Component;
class FluidCollider;

/// The world's fluid colliders by index: the index a contact carries leads
/// back to the collider and to the component that registered it. Indices are
/// never reused within a world, so a late report never names the wrong object.
class FluidColliderRegistry final : public WorldSystem {
public:
    struct Entry {
        Ref<Collider> collider;  ///< the physics collider whose shape the fluid meets
        Ref<Component> owner;    ///< the scene component that registered it
    };

    /// The current world's registry (created when missing).
    static FluidColliderRegistry& Current();

    /// Registers a fluid collider; returns its index (from 1; 0 means none).
    int Add(FluidCollider* owner);
    void Remove(int index);
    /// The entry of `index`, or null when it is unknown or removed.
    const Entry* Find(int index) const;
    /// Owner and collider of `index`, each null when gone.
    Component* Owner(int index) const;
    Collider* ColliderOf(int index) const;
    /// Indices currently registered, ascending.
    std::vector<int> indices() const;

private:
    std::vector<Entry> entries_{Entry{}};
    std::vector<char> live_{0};
};

}  // namespace eng
