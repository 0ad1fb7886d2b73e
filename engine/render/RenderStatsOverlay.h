#pragma once
#include <array>
#include <string>

#include "engine/core/WorldSystem.h"
#include "engine/render/RenderStats.h"

namespace eng {

class RenderSystem;

/// Averages of the drawn frames over a stretch of wall time.
struct FrameStatsSummary {
    int frames = 0;
    float frameMs = 0;
    float renderScale = 1;
    std::array<float, kRenderPhaseCount> cpuMs{}, gpuMs{};
    bool gpuTimed = false;
    int drawCalls = 0, triangles = 0, terrainTriangles = 0;

    /// "Stats: frame 23.4 ms (42.7 fps), scale 0.75, cpu ms shadow 1.2 ..., gpu ms ..., 59 draws, 8508 triangles (1200 terrain)".
    std::string LogLine() const;
    /// The same, a few short lines for the overlay.
    std::string OverlayText() const;
};

/// Adds drawn frames up into a summary; the caller takes it and starts over.
class FrameStatsAccumulator {
public:
    void Add(float frameSeconds, const RenderStats& stats);
    FrameStatsSummary Summary() const;
    float seconds() const { return seconds_; }
    void Reset() { *this = FrameStatsAccumulator{}; }

private:
    int frames_ = 0;
    float seconds_ = 0;
    double frameMs_ = 0, scale_ = 0, draws_ = 0, triangles_ = 0, terrain_ = 0;
    std::array<double, kRenderPhaseCount> cpu_{}, gpu_{};
    bool gpuTimed_ = false;
};

/// The `--stats` view: a small panel on the right, below the HUD's bars, with the last
/// half second's averages, and a log line of the last five seconds'.
/// Runs just before the renderer, from the stats of the frame before.
class RenderStatsOverlay final : public WorldSystem {
public:
    static constexpr float kOverlaySeconds = 0.5f;
    static constexpr float kLogSeconds = 5.0f;

    int order() const override { return 990; }
    void Render() override;
    void SetEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }

private:
    bool enabled_ = false;
    FrameStatsAccumulator overlay_, log_;
    std::string text_;
};

}  // namespace eng
