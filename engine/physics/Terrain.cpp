/*
 * Loads a terrain's data on Awake and answers height queries from it, relative to the object's
 * position; Flush hands its colliders to the physics world.
 */
#include "engine/physics/Terrain.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/TerrainData.h"
#include "engine/physics/TerrainDataFile.h"

ENG_COMPONENT(eng::Terrain) { field("dataFile", &eng::Terrain::dataFile); }

namespace eng {

void Terrain::Awake() {
    // Data set in code before Awake wins over the file.
    if (!terrainData && !dataFile.empty()) terrainData = TerrainDataFile::Load(dataFile, this);
}

Vector3 Terrain::GetPosition() const { return transform()->position(); }

float Terrain::SampleHeight(Vector3 worldPosition) const {
    if (!terrainData) return 0.0f;
    Vector3 local = worldPosition - GetPosition();
    Vector3 size = terrainData->size();
    // Points beyond the terrain get the nearest edge height, because the callee clamps.
    return terrainData->GetInterpolatedHeight(local.x / size.x, local.z / size.z);
}

void Terrain::Flush() {
    PhysicsWorld* w = PhysicsWorld::CurrentIfExists();
    if (!w) return;
    for (TerrainCollider* c : GetComponents<TerrainCollider>()) w->FlushTerrain(c);
}

}  // namespace eng
