#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/physics/TerrainRegion.h"

namespace eng {

/// How eagerly a terrain drops detail.
struct TerrainLodSettings {
    float pixelError = 1.5f;     ///< largest height error a chunk may show on screen, in pixels
    float baseDistance = 10.0f;  ///< metres beyond which a chunk may drop to its first coarser grid; doubles per level
    float morphFraction = 0.4f;  ///< part of each level's distance band over which it morphs into the next
    float farShadingDistance = 30.0f;  ///< metres beyond which chunks are shaded per vertex (never inside the shadow's reach)
};

/// Level of detail of a chunked height field (geomipmapping). Each chunk of
/// kChunkQuads × kChunkQuads cells is drawn from one of kLevels grids of
/// steps 1, 2, 4 and 8 samples, chosen from its distance to the camera and
/// from how many pixels its height error would cover there. Near the
/// distance where it switches, a chunk morphs its in-between samples onto
/// the coarser grid's surface, so the switch itself moves no vertex; skirts
/// hanging from every chunk border hide the seams where neighbours differ.
/// Plain CPU work: the GL cache keeps one per terrain, the shader mirrors
/// MorphedHeight. A height edit updates only the chunks it touches.
class TerrainLod {
public:
    static constexpr int kLevels = 4;
    static constexpr int kChunkQuads = 32;

    struct Chunk {
        int x0 = 0, z0 = 0, x1 = 0, z1 = 0;   ///< corner samples, inclusive
        int maxLevel = 0;                      ///< coarsest level whose step divides both sides
        std::array<float, kLevels> error{};    ///< metres from the full grid at each level, never decreasing
        float minHeight = 0, maxHeight = 0;    ///< metres above the terrain's corner
    };
    /// Where a chunk stands for one view.
    struct Choice {
        int level = 0;
        float morph = 0;     ///< 0 its own grid .. 1 exactly the next coarser one
        float distance = 0;  ///< metres from the camera to the chunk's box
    };
    /// The camera, in the terrain's space (metres from its corner).
    struct View {
        Vector3 position;
        /// Pixels per radian at the screen centre: viewport height / (2 tan(fov / 2)).
        float projectionScale = 600;
    };
    /// One range of the shared index list.
    struct Range {
        uint32_t offset = 0, count = 0;
    };
    /// Vertices are (x, z, skirt): samples of the grid (skirt 0), then one
    /// copy of each chunk-border sample that hangs down (skirt 1).
    struct Geometry {
        std::vector<float> vertices;
        std::vector<uint32_t> indices;
        /// Per chunk, per level: its cells, then its skirts, in one range.
        std::vector<std::array<Range, kLevels>> ranges;
        std::vector<std::array<uint32_t, kLevels>> skirtIndexCounts;
    };

    /// Cuts a `resolution`² grid of cells `cell` metres wide (x, z) into chunks
    /// and measures them on `heights` (0..1 of `heightScale` metres).
    void Build(int resolution, float cellX, float cellZ, const float* heights, float heightScale);
    /// Re-measures the chunks that hold a sample of `region`; returns how many.
    int Update(const TerrainRegion& region, const float* heights);

    /// The level and morph of one chunk for a view.
    Choice Select(int chunk, const View& view, const TerrainLodSettings& settings) const;
    /// Distance beyond which chunk `chunk` goes from `level` to `level` + 1.
    float SwitchDistance(int chunk, int level, const TerrainLodSettings& settings, float projectionScale) const;
    /// The metres skirts must hang so that no seam between any two chunks, at
    /// any levels and morphs, shows the sky.
    float skirtDepth() const;

    /// Index lists for every chunk at every level (static: heights live in a texture).
    Geometry BuildGeometry() const;

    /// Height in metres of sample (x, z) drawn at `level` morphed by `morph`
    /// towards level + 1 (what the terrain's vertex shader computes).
    static float MorphedHeight(const float* heights, int resolution, float heightScale, int x, int z, int level, float morph);

    int resolution() const { return resolution_; }
    const std::vector<Chunk>& chunks() const { return chunks_; }
    /// The chunk holding cell (x, z).
    int ChunkAt(int x, int z) const;

private:
    void Measure(Chunk& c, const float* heights) const;
    float CoarseHeight(const float* heights, int x, int z, const Chunk& chunk, int step) const;

    int resolution_ = 0;
    int chunksX_ = 0, chunksZ_ = 0;
    float cellX_ = 1, cellZ_ = 1, heightScale_ = 1;
    std::vector<Chunk> chunks_;
};

}  // namespace eng
