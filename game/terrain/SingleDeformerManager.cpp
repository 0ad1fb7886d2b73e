/*
 * Copies the terrain's heights and layer weights in Start, then hands each child SingleDeformer
 * the terrain, crater image and brush settings. The copy is taken before these deformers are set
 * up, so their levelling is not in it. Disabling or quitting writes it back; if both happen, the
 * second writes the same values again.
 */
#include "game/terrain/SingleDeformerManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainData.h"
#include "engine/render/Texture2D.h"
#include "game/terrain/DeformableTerrain.h"
#include "game/terrain/SingleDeformer.h"

ENG_COMPONENT(SingleDeformerManager) {
    field("targetTexture", &SingleDeformerManager::targetTexturePath);
    field("area", &SingleDeformerManager::area);
    field("strength", &SingleDeformerManager::strength);
}

void SingleDeformerManager::Start() {
    targetTerrain = DeformableTerrain::Find();
    tData = DeformableTerrain::DataOf(targetTerrain.get());
    if (!targetTexture && !targetTexturePath.empty()) targetTexture = eng::Texture2D::Load(targetTexturePath);
    if (!targetTexture)
        eng::Log::Warning("SingleDeformerManager on " + name() + ": no crater image (targetTexture); the holes level nothing", this);
    if (tData) {
        int r = tData->heightmapResolution();
        int a = tData->alphamapResolution();
        saved = tData->GetHeights(0, 0, r, r);
        alphaMapsSaved = tData->GetAlphamaps(0, 0, a, a);
        hasSaved = true;
    }
    singleDeformers.clear();
    for (SingleDeformer* d : GetComponentsInChildren<SingleDeformer>()) {
        d->Setup(targetTerrain.get(), targetTexture, strength, area, kDigStartLength);
        // Every deformer gets the manager's own position as its point, not the child's.
        d->raycastPoint = transform()->position();
        singleDeformers.emplace_back(d);
    }
}

void SingleDeformerManager::PutTerrainBack() {
    if (!tData || !hasSaved) return;
    tData->SetHeights(0, 0, saved);
    // The copy holds one weight per layer for each cell, so it is written back only while the
    // layer count still matches.
    if (alphaMapsSaved.layers == tData->alphamapLayers()) tData->SetAlphamaps(0, 0, alphaMapsSaved);
}

void SingleDeformerManager::OnDisable() { PutTerrainBack(); }
void SingleDeformerManager::OnApplicationQuit() { PutTerrainBack(); }
