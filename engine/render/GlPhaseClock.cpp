/*
 * Measures each render phase on the CPU with a steady clock and on the GPU with elapsed-time
 * queries. BeginFrame moves to the next of four query slots and collects finished results, Begin
 * and End bracket a phase, and EndFrame copies the totals out. Phases must not nest, because one
 * start time and one open query are shared by them.
 */
#include "engine/render/GlPhaseClock.h"

#ifndef GL_TIME_ELAPSED
#define GL_TIME_ELAPSED 0x88BF
#endif

namespace eng {

GlPhaseClock::GlPhaseClock(bool gles) {
    timerQueries_ = !gles && gl::GenQueries && gl::DeleteQueries && gl::BeginQuery && gl::EndQuery && gl::GetQueryObjectuiv &&
                    gl::GetQueryObjectui64v;
    if (timerQueries_)
        for (auto& slot : queries_) gl::GenQueries(kRenderPhaseCount, slot.data());
}

GlPhaseClock::~GlPhaseClock() {
    if (timerQueries_ && gl::Loaded())
        for (auto& slot : queries_) gl::DeleteQueries(kRenderPhaseCount, slot.data());
}

void GlPhaseClock::BeginFrame() {
    cpu_.fill(0);
    usedThisFrame_.fill(false);
    slot_ = (slot_ + 1) % kSlots;
    if (!timerQueries_) return;
    // This slot's queries were issued kSlots frames ago: take what has arrived.
    for (int p = 0; p < kRenderPhaseCount; ++p) {
        if (!pending_[slot_][p]) continue;
        GLuint available = 0;
        gl::GetQueryObjectuiv(queries_[slot_][p], GL_QUERY_RESULT_AVAILABLE, &available);
        if (!available) continue;  // left for later: asking for it now would wait
        GLuint64 ns = 0;
        gl::GetQueryObjectui64v(queries_[slot_][p], GL_QUERY_RESULT, &ns);
        // Nanoseconds to milliseconds: 2,500,000 becomes 2.5. A phase without a new result keeps
        // its previous value.
        gpu_[p] = static_cast<float>(static_cast<double>(ns) / 1e6);
        pending_[slot_][p] = false;
    }
}

void GlPhaseClock::Begin(RenderPhase p) {
    int i = static_cast<int>(p);
    started_ = Clock::now();
    open_ = RenderPhase::Count;
    // A query still pending from an earlier round is not restarted, since that would discard its
    // result; the phase then goes without a GPU sample this frame.
    if (timerQueries_ && !usedThisFrame_[i] && !pending_[slot_][i]) {
        gl::BeginQuery(GL_TIME_ELAPSED, queries_[slot_][i]);
        open_ = p;
    }
    usedThisFrame_[i] = true;
}

void GlPhaseClock::End(RenderPhase p) {
    int i = static_cast<int>(p);
    cpu_[i] += std::chrono::duration<float, std::milli>(Clock::now() - started_).count();
    // True only if Begin really started a query for this phase.
    if (open_ == p) {
        gl::EndQuery(GL_TIME_ELAPSED);
        pending_[slot_][i] = true;
        open_ = RenderPhase::Count;
    }
}

void GlPhaseClock::EndFrame(RenderStats& stats) {
    stats.cpuMs = cpu_;
    stats.gpuMs = gpu_;
    stats.gpuTimed = timerQueries_;
}

}  // namespace eng
