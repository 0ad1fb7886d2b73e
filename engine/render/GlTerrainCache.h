#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/TerrainData.h"
#include "engine/render/GlFunctions.h"
#include "engine/render/TerrainLod.h"

namespace eng {

/// A terrain on the GPU: height and normal per sample in a float texture
/// read by the vertex shader, layer weights in an RGBA texture, and a grid of
/// sample indices cut into square chunks that are culled and given a level of
/// detail one by one (index lists for every level are static). An edit
/// re-sends only the changed block of either texture and re-measures only
/// the chunks it touches.
struct GpuTerrain {
    GLuint heightTex = 0, alphaTex = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    int resolution = 0, alphaResolution = 0, indexCount = 0;
    uint64_t layoutVersion = ~0ull, heightsVersion = 0, alphamapsVersion = 0;
    std::weak_ptr<TerrainData> source;
    TerrainLod lod;
    /// Per chunk, per level: its range of the index buffer.
    std::vector<std::array<TerrainLod::Range, TerrainLod::kLevels>> ranges;
    std::vector<float> heightNormal;  ///< CPU copy of the texture: height, normal x, y, z per sample
};

class GlTerrainCache {
public:
    ~GlTerrainCache();
    /// The GPU copy of a terrain, brought up to date; `texelsUploaded` grows by what was sent.
    const GpuTerrain* Get(const std::shared_ptr<TerrainData>& data, int& texelsUploaded);
    void Collect();

private:
    static void Release(GpuTerrain& g);
    void Rebuild(GpuTerrain& g, const TerrainData& d, int& texels);
    void UploadHeights(GpuTerrain& g, const TerrainData& d, const TerrainRegion& r, int& texels);
    void UploadAlphas(const TerrainData& d, const TerrainRegion& r, int& texels);
    std::unordered_map<const TerrainData*, GpuTerrain> terrains_;
};

}  // namespace eng
