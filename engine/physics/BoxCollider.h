#pragma once
#include "engine/physics/Collider.h"

namespace eng {

/// A box of `size` around `center`, in the object's space.
class BoxCollider : public Collider {
    ENG_REFLECTED(BoxCollider);

public:
    Vector3 center;
    Vector3 size{1, 1, 1};

    ColliderShape shape() const override;
};

}  // namespace eng
