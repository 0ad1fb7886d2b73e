#pragma once
#include <memory>

#include "engine/physics/Collider.h"

namespace eng {

class TerrainData;

/// The ground of a Terrain as a static height field. It reads the terrain
/// data's heights in place, so an edit is seen by the next ray cast; bodies
/// resting on an edited block are woken on the next step. The field's corner
/// is the object's position; rotation and scale do not apply.
class TerrainCollider : public Collider {
    ENG_REFLECTED(TerrainCollider);

public:
    /// The height field; when empty the Terrain on the same object lends its own.
    std::shared_ptr<TerrainData> terrainData;
    /// Lift dynamic bodies whose centre ends up under the field back onto it
    /// (a height field has no inside; anything below it falls out of the world).
    bool keepBodiesAbove = true;

    /// The data in use: `terrainData`, else the Terrain's on this object, else null.
    std::shared_ptr<TerrainData> data() const;
    ColliderShape shape() const override;
};

}  // namespace eng
