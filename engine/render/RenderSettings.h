#pragma once
#include "engine/core/Color.h"
#include "engine/render/TerrainLod.h"

namespace eng {

/// The look of the whole picture: ambient light, sky, fog and shadows.
struct RenderSettings {
    Color ambientSky{0.60f, 0.68f, 0.80f, 1};     ///< light from above on surfaces facing up
    Color ambientGround{0.42f, 0.36f, 0.30f, 1};  ///< bounce light on surfaces facing down
    float ambientIntensity = 0.55f;
    Color skyTop{0.36f, 0.60f, 0.90f, 1};
    Color skyHorizon{0.80f, 0.89f, 0.96f, 1};
    Color fogColor{0.80f, 0.89f, 0.96f, 1};
    float fogDensity = 0.02f;   ///< exponential-squared fog; 0 turns it off
    float shadowDistance = 45;   ///< metres from the camera that the shadow map covers
    float shadowStrength = 0.7f; ///< 0 no shadow .. 1 black shadow
    float shadowSoftness = 1.5f; ///< filter radius in shadow-map texels
    int shadowMapSize = 1536;
    TerrainLodSettings terrainLod;
};

}  // namespace eng
