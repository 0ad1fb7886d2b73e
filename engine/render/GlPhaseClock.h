#pragma once
#include <array>
#include <chrono>

#include "engine/render/GlFunctions.h"
#include "engine/render/RenderPhase.h"
#include "engine/render/RenderStats.h"

namespace eng {

/// Times the phases of a frame: main-thread time with a clock, GPU time with
/// timer queries where the context has them (desktop GL). Query results are
/// read a few frames later, only once they are there, so timing never stalls
/// the pipeline. A phase met twice in a frame (two cameras) adds up on the
/// CPU side; the GPU side times its first run.
class GlPhaseClock {
public:
    explicit GlPhaseClock(bool gles);
    ~GlPhaseClock();
    GlPhaseClock(const GlPhaseClock&) = delete;
    GlPhaseClock& operator=(const GlPhaseClock&) = delete;

    void BeginFrame();
    void Begin(RenderPhase p);
    void End(RenderPhase p);
    /// Writes this frame's CPU times and the latest GPU times into `stats`.
    void EndFrame(RenderStats& stats);

private:
    static constexpr int kSlots = 4;
    using Clock = std::chrono::steady_clock;
    bool timerQueries_ = false;
    int slot_ = 0;
    RenderPhase open_ = RenderPhase::Count;
    Clock::time_point started_;
    std::array<float, kRenderPhaseCount> cpu_{}, gpu_{};
    std::array<std::array<GLuint, kRenderPhaseCount>, kSlots> queries_{};
    std::array<std::array<bool, kRenderPhaseCount>, kSlots> pending_{};
    std::array<bool, kRenderPhaseCount> usedThisFrame_{};
};

/// Times one phase for as long as it lives.
class PhaseTimer {
public:
    PhaseTimer(GlPhaseClock& clock, RenderPhase p) : clock_(clock), phase_(p) { clock_.Begin(p); }
    ~PhaseTimer() { clock_.End(phase_); }
    PhaseTimer(const PhaseTimer&) = delete;
    PhaseTimer& operator=(const PhaseTimer&) = delete;

private:
    GlPhaseClock& clock_;
    RenderPhase phase_;
};

}  // namespace eng
