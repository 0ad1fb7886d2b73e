#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/fluid/FluidShape.h"

namespace eng {

class Collider;

/// Makes fluid collide with a physics collider: the first collider on this
/// object, or `source` when set (a terrain's height field on another object,
/// say). It follows that collider: moved, resized or switched off, the fluid
/// sees the change on its next step. Registered in the FluidColliderRegistry while enabled.
class FluidCollider : public Behaviour {
    ENG_REFLECTED(FluidCollider);

public:
    /// Collider to follow; empty: the first collider on this object.
    Ref<Collider> source;

    /// Index in the registry while enabled; 0 otherwise.
    int index() const { return index_; }
    /// The followed collider, or null.
    Collider* collider() const;
    /// Its geometry now, as the fluid sees it; false when it has none or is switched off.
    bool Shape(FluidShape& out) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    int index_ = 0;
};

}  // namespace eng
