/*
 * Connects a physics collider to the fluid. Enabling registers the component and stores the index
 * it gets; Shape then reads the followed collider afresh on each call and stamps that index on the
 * result.
 */
#include "engine/fluid/FluidCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/fluid/FluidColliderRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/TerrainCollider.h"

ENG_COMPONENT(eng::FluidCollider) { field("source", &eng::FluidCollider::source); }

namespace eng {

Collider* FluidCollider::collider() const {
    if (Collider* c = source.get()) return c;
    return GetComponent<Collider>();
}

// A trigger yields no shape, just like a missing or disabled collider. When false is returned, out
// is left untouched.
bool FluidCollider::Shape(FluidShape& out) const {
    Collider* c = collider();
    if (!c || !c->isActiveAndEnabled() || c->isTrigger) return false;
    Transform* t = c->transform();
    if (auto* terrain = dynamic_cast<TerrainCollider*>(c)) {
        auto data = terrain->data();
        if (!data) return false;
        // Terrain takes just the position; rotation and scale of its transform have no effect on
        // this shape.
        out = FluidShape::MakeTerrain(data, t->position());
    } else {
        out = FluidShape::Make(c->shape(), t->position(), t->rotation(), t->lossyScale());
    }
    out.index = index_;
    return true;
}

void FluidCollider::OnEnable() { index_ = FluidColliderRegistry::Current().Add(this); }

void FluidCollider::OnDisable() {
    // Remove needs the old index, so it has to run before the reset to 0.
    FluidColliderRegistry::Current().Remove(index_);
    index_ = 0;
}

}  // namespace eng
