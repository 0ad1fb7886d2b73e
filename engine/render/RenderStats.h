#pragma once
#include <array>

#include "engine/render/RenderPhase.h"

namespace eng {

/// What the last frame drew (zero when nothing draws, as headless).
struct RenderStats {
    int drawCalls = 0;
    int instances = 0;
    int triangles = 0;
    int shadowCasters = 0;
    int shadowMapsDrawn = 0;  ///< 0 when the last map still held (nothing moved)
    int particles = 0;
    int terrainTexelsUploaded = 0;  ///< height and weight texels sent to the GPU this frame
    int terrainTriangles = 0;
    float renderScale = 1.0f;  ///< of the 3-D scene, each side
    std::array<float, kRenderPhaseCount> cpuMs{};  ///< main-thread time issuing each phase
    std::array<float, kRenderPhaseCount> gpuMs{};  ///< GPU time of each phase, a few frames old; see gpuTimed
    bool gpuTimed = false;                          ///< the context has timer queries
    std::array<int, 4> terrainChunksByLevel{};  ///< chunks drawn at each level of detail (all views)
};

}  // namespace eng
