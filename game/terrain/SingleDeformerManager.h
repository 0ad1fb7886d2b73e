#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/physics/AlphaBlock.h"
#include "engine/physics/HeightBlock.h"

namespace eng {
class Terrain;
class TerrainData;
class Texture2D;
}  // namespace eng
class SingleDeformer;

/// Sets up the single deformers below it on the diggable terrain and keeps a
/// copy of that terrain, put back when the scene is left, so the levelling a
/// yard does never outlives the visit.
class SingleDeformerManager : public eng::Behaviour {
    ENG_REFLECTED(SingleDeformerManager);

public:
    /// The crater image handed to every deformer; loaded from `targetTexturePath` when unset.
    std::shared_ptr<eng::Texture2D> targetTexture;
    std::string targetTexturePath;
    float area = 1.0f;
    float strength = 1.0f;

    void Start() override;
    void OnDisable() override;
    void OnApplicationQuit() override;

    const std::vector<eng::Ref<SingleDeformer>>& SingleDeformers() const { return singleDeformers; }

private:
    // Reach of every deformer's ground ray, in metres.
    static constexpr float kDigStartLength = 100.0f;
    void PutTerrainBack();

    eng::Ref<eng::Terrain> targetTerrain;
    std::shared_ptr<eng::TerrainData> tData;
    eng::HeightBlock saved;
    eng::AlphaBlock alphaMapsSaved;
    bool hasSaved = false;
    std::vector<eng::Ref<SingleDeformer>> singleDeformers;
};
