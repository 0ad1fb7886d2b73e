#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Limits.h"
#include "engine/core/Vector3.h"
#include "engine/physics/AlphaBlock.h"
#include "engine/physics/HeightBlock.h"
#include "engine/physics/TerrainLayer.h"
#include "engine/physics/TerrainRegion.h"

namespace eng {

/// A terrain's height field and ground-layer weight maps.
///
/// Heights are normalised to [0, 1] of the height range `size().y` and stored
/// row by row: row r runs along x at z = r * size.z / (resolution - 1), column c
/// is at x = c * size.x / (resolution - 1). The weight maps hold, per cell, one
/// weight per ground layer; cells cover the field like pixels cover an image.
///
/// Every edit records the changed block, so that the collider and the renderer
/// update only that block. Two ways to read the record: the union since the last
/// ClearDirtyRegions() (one consumer), or ...ChangedSince(version) which any number
/// of consumers can use independently, each remembering the version it last saw.
///
/// Shared (std::shared_ptr) between the Terrain component, its collider and the
/// game code that digs; the raw sample arrays stay valid until the resolution
/// or the layer list changes (layoutVersion() tells).
class TerrainData {
public:
    static constexpr int kMinHeightmapResolution = 33;
    static constexpr int kMaxHeightmapResolution = limits::kMaxHeightmapResolution;

    TerrainData();

    /// Name used in log lines (usually the file it came from).
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // --- Height field -----------------------------------------------------
    /// Samples per side, always 2^n + 1.
    int heightmapResolution() const { return resolution_; }
    /// True for 2^n + 1 between the minimum and the maximum.
    static bool IsValidHeightmapResolution(int resolution);
    /// Resizes the field (heights reset to 0). A value that is not 2^n + 1 is
    /// raised to the next one (clamped to the limits) with a log line.
    void SetHeightmapResolution(int resolution);

    /// Width (x), height range (y) and length (z) in metres.
    Vector3 size() const { return size_; }
    /// Refuses sides that are not finite and positive, with a log line; keeps the old size then.
    bool SetSize(Vector3 size);
    /// Metres between samples along x and z; y is the height range.
    Vector3 heightmapScale() const;

    /// Normalised heights of `height` rows and `width` columns from corner
    /// (xBase, yBase). Parts outside the field repeat the nearest edge sample
    /// and are reported once per call in the log.
    HeightBlock GetHeights(int xBase, int yBase, int width, int height) const;
    /// Writes a block with its corner at (xBase, yBase). Values are clamped to
    /// [0, 1] (NaN reads as 0); parts outside the field are dropped with a log line.
    void SetHeights(int xBase, int yBase, const HeightBlock& block);
    /// Normalised height of one sample (indices clamped to the field).
    float GetNormalizedHeight(int x, int y) const;
    /// Height of one sample in metres above the terrain's base (indices clamped).
    float GetHeight(int x, int y) const;
    /// Height in metres at normalised coordinates (0..1 along x and z), on the
    /// same triangles the collider uses, so it agrees with ray casts.
    float GetInterpolatedHeight(float nx, float nz) const;
    /// Upward surface normal at normalised coordinates.
    Vector3 GetInterpolatedNormal(float nx, float nz) const;
    /// Row-major normalised samples, resolution × resolution; valid until the layout changes.
    const float* heightsData() const { return heights_.data(); }

    // --- Weight maps ------------------------------------------------------
    /// Cells per side of the weight maps.
    int alphamapResolution() const { return alphaResolution_; }
    /// Resizes the weight maps (every cell back to the first layer); at least 1.
    void SetAlphamapResolution(int resolution);
    /// Number of ground layers, and so of weights per cell.
    int alphamapLayers() const { return static_cast<int>(layers_.size()); }
    const std::vector<TerrainLayer>& terrainLayers() const { return layers_; }
    /// Replaces the ground layers; weights of layers kept by index stay, new ones start at 0.
    void SetTerrainLayers(std::vector<TerrainLayer> layers);

    /// Weights of a block of cells; outside parts repeat the nearest edge cell (logged).
    AlphaBlock GetAlphamaps(int xBase, int yBase, int width, int height) const;
    /// Writes a block of weights; its layer count must match. Values clamped to
    /// [0, 1]; outside parts dropped with a log line.
    void SetAlphamaps(int xBase, int yBase, const AlphaBlock& block);
    /// Cell by cell weights, alphamapResolution² × layers; valid until the layout changes.
    const float* alphamapData() const { return alphas_.data(); }

    // --- Change record ----------------------------------------------------
    /// Grows with every edit of any kind.
    uint64_t changeCount() const { return changeCount_; }
    /// Grows when heights change (including a resize).
    uint64_t heightsVersion() const { return heightsVersion_; }
    /// Grows when weights change (including a resize or a new layer list).
    uint64_t alphamapsVersion() const { return alphasVersion_; }
    /// Grows when the resolution, the size or the layer list change: sample
    /// pointers and anything built from them must be made anew.
    uint64_t layoutVersion() const { return layoutVersion_; }

    /// Union of the height samples changed since the last ClearDirtyRegions().
    TerrainRegion dirtyHeights() const { return dirtyHeights_; }
    /// Union of the weight cells changed since the last ClearDirtyRegions().
    TerrainRegion dirtyAlphamaps() const { return dirtyAlphas_; }
    void ClearDirtyRegions();

    /// Union of the height samples changed after `version` (a value of
    /// heightsVersion() read earlier); the whole field when that is too old to tell.
    TerrainRegion HeightsChangedSince(uint64_t version) const;
    /// Same for the weight cells, against alphamapsVersion().
    TerrainRegion AlphamapsChangedSince(uint64_t version) const;

    /// The whole height field as a region.
    TerrainRegion heightsRegion() const { return {0, 0, resolution_, resolution_}; }
    /// The whole weight map as a region.
    TerrainRegion alphamapsRegion() const { return {0, 0, alphaResolution_, alphaResolution_}; }

private:
    struct Change {
        uint64_t version;
        TerrainRegion region;
    };
    static constexpr size_t kHistory = 128;

    void RecordHeights(const TerrainRegion& region);
    void RecordAlphas(const TerrainRegion& region);
    void ResetAlphas();
    static TerrainRegion ChangedSince(const std::deque<Change>& history, uint64_t current, uint64_t version, const TerrainRegion& whole);

    std::string name_ = "Terrain";
    int resolution_ = kMinHeightmapResolution;
    Vector3 size_{32, 8, 32};
    std::vector<float> heights_;

    int alphaResolution_ = kMinHeightmapResolution - 1;
    std::vector<TerrainLayer> layers_;
    std::vector<float> alphas_;

    uint64_t changeCount_ = 0;
    uint64_t heightsVersion_ = 0;
    uint64_t alphasVersion_ = 0;
    uint64_t layoutVersion_ = 0;
    TerrainRegion dirtyHeights_;
    TerrainRegion dirtyAlphas_;
    std::deque<Change> heightHistory_;
    std::deque<Change> alphaHistory_;
};

}  // namespace eng
