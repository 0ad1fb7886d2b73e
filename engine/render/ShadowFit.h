#pragma once
#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector3.h"

namespace eng {

/// Where the sun's shadow map looks: an orthographic box along the light
/// around the part of the view within `distance` metres of the camera.
struct ShadowFit {
    Matrix4x4 viewProj;  ///< world to the shadow map's clip space
    float radius = 0;    ///< half the side of the covered square, metres

    /// `lightDir` is the direction the light travels. The centre is snapped to
    /// whole shadow-map texels so the shadows do not shimmer as the camera moves.
    static ShadowFit Compute(Vector3 cameraPos, Vector3 cameraForward, Vector3 lightDir, float distance, int mapSize);
};

}  // namespace eng
