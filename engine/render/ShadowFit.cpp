/*
 * Builds the shadow map's world-to-clip matrix: picks a centre ahead of the camera, turns it into
 * light space, snaps it to the texel grid and wraps an orthographic box around it.
 */
#include "engine/render/ShadowFit.h"

#include <cmath>

namespace eng {

ShadowFit ShadowFit::Compute(Vector3 cameraPos, Vector3 cameraForward, Vector3 lightDir, float distance, int mapSize) {
    ShadowFit fit;
    float d = distance > 1.0f ? distance : 1.0f;
    fit.radius = d * 0.5f;
    Vector3 dir = lightDir.sqrMagnitude() > 1e-8f ? lightDir.normalized() : Vector3::down();
    Vector3 fwd = cameraForward.sqrMagnitude() > 1e-8f ? cameraForward.normalized() : Vector3::forward();
    Vector3 centre = cameraPos + fwd * (d * 0.45f);

    // A nearly vertical light would be parallel to the usual up vector and leave the rotation
    // undefined.
    Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3::forward() : Vector3::up();
    Quaternion rot = Quaternion::LookRotation(dir, up);
    Matrix4x4 toLight = Matrix4x4::TRS(Vector3::zero(), rot, Vector3::one()).inverse();
    // Snap the centre, in light space, to the texel grid.
    Vector3 c = toLight.MultiplyPoint3x4(centre);
    // With distance 45 and a 1536 map, a texel is 45 / 1536, about 0.029 metres.
    float texel = (2.0f * fit.radius) / static_cast<float>(mapSize > 0 ? mapSize : 1);
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    float back = fit.radius + 60.0f;  // casters behind the covered area still throw shadows into it
    // Puts the centre at depth `back`: 22.5 + 60 = 82.5 for distance 45.
    Matrix4x4 view = Matrix4x4::Translate(Vector3(-c.x, -c.y, -c.z + back)) * toLight;
    Matrix4x4 proj = Matrix4x4::Ortho(-fit.radius, fit.radius, -fit.radius, fit.radius, 0.05f, back + fit.radius * 2.0f);
    fit.viewProj = proj * view;
    return fit;
}

}  // namespace eng
