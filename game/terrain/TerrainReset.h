#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/physics/AlphaBlock.h"
#include "engine/physics/HeightBlock.h"

namespace eng {
class Terrain;
class TerrainData;
}  // namespace eng

/// Keeps the terrain as it was when the level scene was loaded and puts it
/// back when the scene is left or the game quits, so digging done in one
/// visit is seen in the next only through the save.
class TerrainReset : public eng::Behaviour {
    ENG_REFLECTED(TerrainReset);

public:
    void Awake() override;
    void OnDisable() override;
    void OnApplicationQuit() override;

    /// Set once a restore on disable has run.
    bool restored() const { return isSaved; }

private:
    void Restore();

    eng::Ref<eng::Terrain> terrain;
    std::shared_ptr<eng::TerrainData> tData;
    eng::HeightBlock saved;
    eng::AlphaBlock alphaMapsSaved;
    bool isSaved = false;
};
