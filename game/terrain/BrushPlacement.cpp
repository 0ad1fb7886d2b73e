#include "game/terrain/BrushPlacement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainData.h"

int BrushPlacement::Axis(float local, float size, int resolution, int extent) {
    // Scaled by the resolution, not resolution - 1: the last sample is reached
    // a little before the far edge, which the clamp below absorbs.
    float f = static_cast<float>(resolution) * eng::Mathf::Clamp01(size > 0.0f ? local / size : 0.0f);
    int half = extent / 2;
    int centre = eng::Mathf::Clamp(static_cast<int>(f), half, resolution - half);
    int corner = centre - half;
    // An odd brush is one sample wider than twice its half, so the upper clamp
    // alone would let it poke one sample past the field.
    if (extent % 2 != 0 && corner > resolution - extent) corner = resolution - extent;
    return corner;
}

BrushCorner BrushPlacement::Corner(eng::Vector3 localPosition, eng::Vector3 terrainSize, int xRes, int yRes, int width, int height) {
    return {Axis(localPosition.x, terrainSize.x, xRes, width), Axis(localPosition.z, terrainSize.z, yRes, height)};
}

BrushBlock BrushBlock::Read(const eng::TerrainData& data, eng::Vector3 localPosition, int xRes, int yRes, int width,
                            int height) {
    BrushCorner corner = BrushPlacement::Corner(localPosition, data.size(), xRes, yRes, width, height);
    return {corner, data.GetHeights(corner.x, corner.z, width, height)};
}

void BrushBlock::Write(eng::TerrainData& data) const { data.SetHeights(corner.x, corner.z, heights); }

eng::Vector3 MarkerOnTerrain(const eng::Transform& marker, const eng::Terrain& terrain) {
    return marker.position() - terrain.transform()->position();
}
