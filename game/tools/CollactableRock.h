#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"

namespace eng {
class Rigidbody;
}

/// A loose lump of a site (clay or rock). The pit, the truck's container and
/// the fill areas each own one of its flags; the scoop clears `isInArea` when
/// the lump leaves the bucket.
class CollactableRock : public eng::Behaviour {
    ENG_REFLECTED(CollactableRock);

public:
    /// The lump's own body, taken at creation.
    eng::Ref<eng::Rigidbody> rb;
    /// Dropped into a fill hole.
    bool isDrop = false;
    /// Landed in a truck; never cleared, so a lump counts once in its life.
    bool isInTruck = false;
    /// Lies in the collect area.
    bool isInArea = false;

    void Awake() override;
};
