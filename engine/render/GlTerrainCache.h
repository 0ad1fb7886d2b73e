#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/TerrainData.h"
#include "engine/render/GlFunctions.h"

namespace eng {

/// A terrain on the GPU: height and normal per sample in a float texture
/// read by the vertex shader, layer weights in an RGBA texture, and a grid of
/// sample indices cut into square chunks that are culled one by one. An edit
/// re-sends only the changed block of either texture.
struct GpuTerrain {
    GLuint heightTex = 0, alphaTex = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    int resolution = 0, alphaResolution = 0, indexCount = 0;
    uint64_t layoutVersion = ~0ull, heightsVersion = 0, alphamapsVersion = 0;
    std::weak_ptr<TerrainData> source;
    /// One range of the index buffer per chunk, with the chunk's sample rectangle.
    struct Chunk {
        uint32_t offset, count;
        int x0, z0, x1, z1;
    };
    std::vector<Chunk> chunks;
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

public:
    /// Samples per chunk side.
    static constexpr int kChunkQuads = 32;
};

}  // namespace eng
