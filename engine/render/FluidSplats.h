#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/data/Reflect.h"

namespace eng {

/// A cloud of spheres drawn as one liquid surface: each point becomes a
/// screen-space sphere splat with depth, the splats' depth is smoothed across
/// the screen (keeping edges where depth jumps) and the smooth surface is lit
/// as one body. Whoever owns the points (a fluid solver's renderer) writes
/// them every frame; nothing here knows where they come from.
class FluidSplats : public Behaviour {
    ENG_REFLECTED(FluidSplats);

public:
    /// Sphere centres in world space.
    std::vector<Vector3> points;
    /// Sphere radius in metres.
    float radius = 0.06f;
    Color color{0.55f, 0.55f, 0.53f, 1.0f};
    /// Smoothing radius in sphere radii: the surface is evened out over this
    /// much of the world, whatever the distance to the camera.
    float smoothing = 2.5f;
    /// 0 matte, 1 glossy wet highlight.
    float gloss = 0.25f;
};

}  // namespace eng
