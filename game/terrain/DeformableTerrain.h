#pragma once
#include <memory>

namespace eng {
class Terrain;
class TerrainData;
}  // namespace eng

/// The diggable ground every terrain tool works on: the terrain on the first
/// scene object named "DeformableTerrain".
class DeformableTerrain {
public:
    /// Scene object name the terrain tools look for.
    static constexpr const char* kObjectName = "DeformableTerrain";

    /// The terrain on that object, or null when the scene has none.
    static eng::Terrain* Find();
    /// Its data, or null when there is no terrain or it has no data. A terrain
    /// whose own Awake has not run yet (the scene wakes its objects in order)
    /// reads its description file now, so that whoever asks first gets the data.
    static std::shared_ptr<eng::TerrainData> DataOf(eng::Terrain* terrain);
};
