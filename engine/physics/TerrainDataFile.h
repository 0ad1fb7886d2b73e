#pragma once
#include <memory>
#include <string>

namespace eng {

class Object;
class TerrainData;

/// Reads terrain descriptions: a small JSON file
///   {"resolution": 129, "size": [64, 12, 64], "heightmap": "hill.png",
///    "alphamapResolution": 128,
///    "layers": [{"name": "grass", "color": [0.3, 0.6, 0.2, 1], "texture": "grass.png", "tileSize": [4, 4]}]}
/// with a grey PNG (8 or 16 bit) height map beside it, white being the top of
/// the height range and the image's bottom row the terrain's first row (z = 0).
/// Paths inside the file are relative to the file's folder; no path may
/// leave the content folder.
class TerrainDataFile {
public:
    /// Loads `path`, relative to the content folder (eng::Content). Never fails:
    /// a missing or bad file, or a height map whose size does not match the
    /// resolution, logs a line naming `context`, the file and the fault, and
    /// gives the best safe substitute (a flat field, or the map resampled).
    static std::shared_ptr<TerrainData> Load(const std::string& path, const Object* context = nullptr);
};

}  // namespace eng
