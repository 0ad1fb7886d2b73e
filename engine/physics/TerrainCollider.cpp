#include "engine/physics/TerrainCollider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Terrain.h"

// The height field comes from the Terrain beside it; only the shared fields are set in data.
ENG_COMPONENT(eng::TerrainCollider) {
    base<eng::Collider>();
    field("keepBodiesAbove", &eng::TerrainCollider::keepBodiesAbove);
}

namespace eng {

std::shared_ptr<TerrainData> TerrainCollider::data() const {
    if (terrainData) return terrainData;
    if (const Terrain* t = GetComponent<Terrain>()) return t->terrainData;
    return nullptr;
}

ColliderShape TerrainCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Terrain;
    return s;
}

}  // namespace eng
