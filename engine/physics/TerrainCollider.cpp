#include "engine/physics/TerrainCollider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Terrain.h"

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
