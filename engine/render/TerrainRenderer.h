#pragma once
#include <memory>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/data/Reflect.h"
#include "engine/physics/TerrainData.h"

namespace eng {

/// Draws a TerrainData (its own, or the Terrain component's beside it): the height field with its corner at the object's
/// position (x and z growing from there), coloured by blending its ground
/// layers (up to four) by their weights. Edits to the data show on the next
/// frame, uploading only the changed block.
class TerrainRenderer : public Behaviour {
    ENG_REFLECTED(TerrainRenderer);

public:
    bool castShadows = false;  ///< hills throwing shadows cost a second pass over every triangle

    /// The data set in code, else that of the Terrain component on the same object.
    std::shared_ptr<TerrainData> terrainData() const;
    void SetTerrainData(std::shared_ptr<TerrainData> data) { data_ = std::move(data); }
    /// World box of the height field (its full height range).
    Bounds bounds() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<TerrainData> data_;
};

}  // namespace eng
