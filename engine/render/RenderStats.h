#pragma once
#include <array>

namespace eng {

/// What the last frame drew (zero when nothing draws, as headless).
struct RenderStats {
    int drawCalls = 0;
    int instances = 0;
    int triangles = 0;
    int shadowCasters = 0;
    int particles = 0;
    int terrainTexelsUploaded = 0;  ///< height and weight texels sent to the GPU this frame
    int terrainTriangles = 0;
    std::array<int, 4> terrainChunksByLevel{};  ///< chunks drawn at each level of detail (all views)
};

}  // namespace eng
