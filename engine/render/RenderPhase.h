#pragma once

namespace eng {

/// The parts a drawn frame is timed in.
enum class RenderPhase { Shadow, Terrain, Meshes, Transparent, UI, Count };

constexpr int kRenderPhaseCount = static_cast<int>(RenderPhase::Count);

/// Lower-case name for logs and the stats overlay ("shadow", "terrain", ...).
inline const char* RenderPhaseName(RenderPhase p) {
    switch (p) {
        case RenderPhase::Shadow: return "shadow";
        case RenderPhase::Terrain: return "terrain";
        case RenderPhase::Meshes: return "meshes";
        case RenderPhase::Transparent: return "transparent";
        case RenderPhase::UI: return "ui";
        case RenderPhase::Count: break;
    }
    return "?";
}

}  // namespace eng
