/*
 * Averages render statistics over many frames and shows them as a canvas panel and as a log line.
 * Two accumulators take in the same frames but are emptied separately, one after half a second and
 * one after five. A summary divides the running totals by the frame count and is then turned into
 * text. The panel text is kept between refreshes, so the panel can be redrawn each frame while its
 * numbers change only about twice a second.
 */
#include "engine/render/RenderStatsOverlay.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace eng {

namespace {

std::string Fixed(double v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

std::string Phases(const std::array<float, kRenderPhaseCount>& ms, const char* separator) {
    std::string out;
    for (int p = 0; p < kRenderPhaseCount; ++p)
        out += (p ? separator : "") + std::string(RenderPhaseName(static_cast<RenderPhase>(p))) + " " + Fixed(ms[p], 1);
    return out;
}

}  // namespace

void FrameStatsAccumulator::Add(float frameSeconds, const RenderStats& s) {
    ++frames_;
    seconds_ += frameSeconds;
    frameMs_ += frameSeconds * 1000.0;
    scale_ += s.renderScale;
    draws_ += s.drawCalls;
    triangles_ += s.triangles;
    terrain_ += s.terrainTriangles;
    for (int p = 0; p < kRenderPhaseCount; ++p) {
        cpu_[p] += s.cpuMs[p];
        gpu_[p] += s.gpuMs[p];
    }
    // Not averaged: the latest frame decides for the whole stretch.
    gpuTimed_ = s.gpuTimed;
}

FrameStatsSummary FrameStatsAccumulator::Summary() const {
    FrameStatsSummary out;
    out.frames = frames_;
    // Returning the defaults here keeps the divisions below from dividing by zero.
    if (frames_ == 0) return out;
    double n = frames_;
    out.frameMs = static_cast<float>(frameMs_ / n);
    out.renderScale = static_cast<float>(scale_ / n);
    // Adding 0.5 before the cast rounds to the nearest whole number: 178 draws over 3 frames give
    // 59.83, so 59.
    out.drawCalls = static_cast<int>(draws_ / n + 0.5);
    out.triangles = static_cast<int>(triangles_ / n + 0.5);
    out.terrainTriangles = static_cast<int>(terrain_ / n + 0.5);
    for (int p = 0; p < kRenderPhaseCount; ++p) {
        out.cpuMs[p] = static_cast<float>(cpu_[p] / n);
        out.gpuMs[p] = static_cast<float>(gpu_[p] / n);
    }
    out.gpuTimed = gpuTimed_;
    return out;
}

std::string FrameStatsSummary::LogLine() const {
    std::string fps = frameMs > 0 ? Fixed(1000.0 / frameMs, 1) : "-";
    return "Stats: frame " + Fixed(frameMs, 1) + " ms (" + fps + " fps), scale " + Fixed(renderScale, 2) + ", cpu ms " +
           Phases(cpuMs, ", ") + "; gpu ms " + (gpuTimed ? Phases(gpuMs, ", ") : std::string("not timed")) + "; " +
           std::to_string(drawCalls) + " draws, " + std::to_string(triangles) + " triangles (" + std::to_string(terrainTriangles) +
           " terrain)";
}

std::string FrameStatsSummary::OverlayText() const {
    std::string fps = frameMs > 0 ? Fixed(1000.0 / frameMs, 0) : "-";
    return Fixed(frameMs, 1) + " ms  " + fps + " fps  scale " + Fixed(renderScale, 2) + "\ncpu " + Phases(cpuMs, " ") + "\ngpu " +
           (gpuTimed ? Phases(gpuMs, " ") : std::string("not timed")) + "\n" + std::to_string(drawCalls) + " draws  " +
           std::to_string(triangles) + " tris";
}

void RenderStatsOverlay::Render() {
    if (!enabled_) return;
    RenderSystem* rs = World::Current().FindSystem<RenderSystem>();
    // Frame time is measured from one drawn frame to the next, so until two have been drawn it is
    // 0 and would pull the averages down.
    if (!rs || !rs->hasBackend() || rs->framesRendered() < 2) return;
    float seconds = rs->frameSeconds();
    overlay_.Add(seconds, rs->stats());
    log_.Add(seconds, rs->stats());
    if (overlay_.seconds() >= kOverlaySeconds) {
        text_ = overlay_.Summary().OverlayText();
        overlay_.Reset();
    }
    if (log_.seconds() >= kLogSeconds) {
        Log::Info(log_.Summary().LogLine());
        log_.Reset();
    }
    if (text_.empty()) return;
    // Right side, below where the HUD's top bar and progress bar sit.
    constexpr float kSize = 14, kLine = 17, kWidth = 430, kPad = 6, kTop = 140;
    // The panel's height follows the number of text lines: four lines give 4 * 17 + 2 * 6 = 80
    // pixels. On a surface 720 high its lower edge is then at y 500 and its top at 580, 140 below
    // the surface's top.
    int lines = 1;
    for (char c : text_) lines += c == '\n';
    float w = static_cast<float>(rs->surfaceWidth()), h = static_cast<float>(rs->surfaceHeight());
    float boxH = lines * kLine + 2 * kPad;
    rs->canvas().DrawRect({w - kWidth - 8, h - kTop - boxH, kWidth, boxH}, Color(0, 0, 0, 0.6f));
    rs->canvas().DrawText(text_, {w - kWidth - 8 + kPad, h - kTop - kPad - kSize}, kSize, Color(1, 1, 1, 1));
}

}  // namespace eng
