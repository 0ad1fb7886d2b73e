#include "game/terrain/TerrainReset.h"

#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainData.h"
#include "game/terrain/DeformableTerrain.h"

ENG_COMPONENT(TerrainReset) {}

void TerrainReset::Awake() {
    terrain = DeformableTerrain::Find();
    tData = DeformableTerrain::DataOf(terrain.get());
    if (!tData) return;
    int r = tData->heightmapResolution();
    saved = tData->GetHeights(0, 0, r, r);
    // The weight maps are kept at their own size: a map that is not one cell
    // smaller than the height field would otherwise come back only in part.
    int a = tData->alphamapResolution();
    alphaMapsSaved = tData->GetAlphamaps(0, 0, a, a);
}

void TerrainReset::OnDisable() {
    Restore();
    isSaved = true;
}

void TerrainReset::OnApplicationQuit() { Restore(); }

void TerrainReset::Restore() {
    if (!tData) return;
    if (!saved.empty()) tData->SetHeights(0, 0, saved);
    if (!alphaMapsSaved.empty() && alphaMapsSaved.layers == tData->alphamapLayers()) tData->SetAlphamaps(0, 0, alphaMapsSaved);
}
