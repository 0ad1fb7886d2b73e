/*
 * Finds the ground by name on every call and keeps loaded height data on the terrain itself, so
 * later callers share that one copy.
 */
#include "game/terrain/DeformableTerrain.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainDataFile.h"

eng::Terrain* DeformableTerrain::Find() {
    eng::GameObject* go = eng::GameObject::Find(kObjectName);
    return go ? go->GetComponent<eng::Terrain>() : nullptr;
}

std::shared_ptr<eng::TerrainData> DeformableTerrain::DataOf(eng::Terrain* terrain) {
    if (!terrain) return nullptr;
    // Data already on the terrain wins over the file.
    if (!terrain->terrainData && !terrain->dataFile.empty())
        terrain->terrainData = eng::TerrainDataFile::Load(terrain->dataFile, terrain);
    return terrain->terrainData;
}
