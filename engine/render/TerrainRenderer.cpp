/*
 * Finds the terrain data to draw, gives its world box and keeps the renderer registered with the
 * RenderSystem while enabled.
 */
#include "engine/render/TerrainRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Terrain.h"
#include "engine/render/RenderSystem.h"

ENG_COMPONENT(eng::TerrainRenderer) { field("castShadows", &eng::TerrainRenderer::castShadows); }

namespace eng {

std::shared_ptr<TerrainData> TerrainRenderer::terrainData() const {
    if (data_) return data_;
    auto* terrain = GetComponent<Terrain>();
    return terrain ? terrain->terrainData : nullptr;
}

Bounds TerrainRenderer::bounds() const {
    auto data = terrainData();
    Vector3 size = data ? data->size() : Vector3::zero();
    Vector3 p = transform()->position();
    Bounds b;
    // The box grows from the position alone; the object's rotation and scale play no part.
    b.SetMinMax(p, p + size);
    return b;
}

void TerrainRenderer::OnEnable() { World::Current().GetSystem<RenderSystem>().Add(this); }
void TerrainRenderer::OnDisable() {
    // World and system may both be gone by now, and then there is nothing to unregister from.
    if (World* w = World::CurrentOrNull())
        if (auto* rs = w->FindSystem<RenderSystem>()) rs->Remove(this);
}

}  // namespace eng
