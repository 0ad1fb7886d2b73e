#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/data/Reflect.h"

namespace eng {

class TerrainData;

/// A height-field terrain whose corner is the object's position (rotation and
/// scale do not apply). The data comes from `dataFile` (a terrain description
/// under content/, see TerrainDataFile) or is set in code.
class Terrain : public Behaviour {
    ENG_REFLECTED(Terrain);

public:
    /// Terrain description file, relative to the content folder; read on Awake when no data is set.
    std::string dataFile;
    /// Shared with the collider, the renderer and the code that digs.
    std::shared_ptr<TerrainData> terrainData;

    /// Height of the ground in metres above the terrain's position, at a world point's x and z.
    float SampleHeight(Vector3 worldPosition) const;
    /// World position of the terrain's corner.
    Vector3 GetPosition() const;
    /// Makes the collider take the latest edits now instead of before the next step.
    void Flush();

    void Awake() override;
};

}  // namespace eng
