#pragma once
#include "engine/core/Vector3.h"
#include "engine/physics/HeightBlock.h"

namespace eng {
class Terrain;
class TerrainData;
class Transform;
}  // namespace eng

/// Sample corner of a brush block on a height field.
struct BrushCorner {
    int x = 0;  ///< first column (along x)
    int z = 0;  ///< first row (along z)
    bool operator==(const BrushCorner&) const = default;
};

/// Where a crater brush of `width` × `height` samples lands on a height field
/// of `xRes` × `yRes` samples, for a contact at `localPosition` (relative to
/// the terrain's corner) on a terrain of `terrainSize` metres. Near an edge the
/// whole brush is shifted inwards rather than cut off, so a stamp always
/// moves the full crater.
class BrushPlacement {
public:
    /// The corner of the block. The brush must fit the field (width ≤ xRes, height ≤ yRes).
    static BrushCorner Corner(eng::Vector3 localPosition, eng::Vector3 terrainSize, int xRes, int yRes, int width, int height);
    /// True when a brush of that size fits the field at all.
    static bool Fits(int xRes, int yRes, int width, int height) {
        return width >= 1 && height >= 1 && width <= xRes && height <= yRes;
    }

private:
    static int Axis(float local, float size, int resolution, int extent);
};

/// The heights under one stamp of a crater brush, read at the brush's corner
/// and written back there.
struct BrushBlock {
    BrushCorner corner;
    eng::HeightBlock heights;

    /// Reads the `width` × `height` samples of the brush placed at `localPosition`.
    static BrushBlock Read(const eng::TerrainData& data, eng::Vector3 localPosition, int xRes, int yRes, int width,
                           int height);
    void Write(eng::TerrainData& data) const;
};

/// Where a contact marker stands relative to the terrain's corner.
eng::Vector3 MarkerOnTerrain(const eng::Transform& marker, const eng::Terrain& terrain);
