/*
 * Drives one drawn frame: refreshes the resolution settings, feeds the last frame time to the
 * dynamic resolution, hands the scene to the backend and records the scale it was drawn at.
 * Screenshots and the scale label use that recorded scale. Without a backend, only the statistics
 * are reset.
 */
#include "engine/render/RenderSystem.h"

#include <cstdio>

#include "engine/render/ImageCodec.h"
#include "engine/render/Light.h"
#include "engine/storage/Settings.h"

namespace eng {

RenderSystem::~RenderSystem() = default;

void RenderSystem::SetBackend(std::unique_ptr<GraphicsBackend> backend) { backend_ = std::move(backend); }

void RenderSystem::SetSurfaceSize(int width, int height) {
    if (width < 1 || height < 1) return;
    surfaceWidth_ = width;
    surfaceHeight_ = height;
}

Light* RenderSystem::sun() const {
    for (Light* l : lights_)
        if (l->type == LightType::Directional) return l;
    return nullptr;
}

void RenderSystem::SetResolutionOverrides(const ResolutionOverrides& o) {
    resolutionOverrides_ = o;
    // Forgetting the generation seen makes the next RefreshResolution() read the settings again,
    // even if the player changed nothing.
    settingsSeen_ = ~0ull;
}

void RenderSystem::RefreshResolution() {
    // The player may change the graphics settings while playing.
    unsigned long long generation = Settings::generation();
    if (generation == settingsSeen_) return;
    settingsSeen_ = generation;
    ResolutionSettings next = ReadResolutionSettings(resolutionOverrides_);
    const ResolutionSettings& now = resolution_.settings();
    // A new generation may come from a setting that has no effect here, so the resolution is
    // configured again only before the first frame or when one of these three values differs.
    if (framesRendered_ == 0 || next.dynamic != now.dynamic || next.fixedScale != now.fixedScale || next.targetFps != now.targetFps)
        resolution_.Configure(next);
}

void RenderSystem::Render() {
    stats_ = {};
    if (!backend_) return;
    auto now = std::chrono::steady_clock::now();
    // Before the first frame lastFrame_ is still the clock's epoch, so the difference would be
    // meaningless.
    frameSeconds_ = framesRendered_ > 0 ? std::chrono::duration<float>(now - lastFrame_).count() : 0.0f;
    lastFrame_ = now;
    RefreshResolution();
    resolution_.AddFrame(frameSeconds_);
    stats_.renderScale = resolution_.scale();
    backend_->RenderFrame(*this, surfaceWidth_, surfaceHeight_);
    // Kept apart from resolution_.scale(), which may move on before a screenshot of this frame is
    // written.
    drawnScale_ = resolution_.scale();
    ++framesRendered_;
}

bool RenderSystem::WriteScreenshot(const std::string& path, std::string& error) {
    if (!backend_ || framesRendered_ == 0) {
        error = path + ": no frame has been drawn (headless runs draw nothing)";
        return false;
    }
    std::vector<Color32> pixels;
    int w = 0, h = 0;
    if (!backend_->ReadPixels(pixels, w, h)) {
        error = path + ": the picture cannot be read back";
        return false;
    }
    char scale[16];
    std::snprintf(scale, sizeof scale, "%.2f", drawnScale_);
    return ImageCodec::WritePng(path, w, h, pixels.data(), error, "RenderScale", scale);
}

std::string RenderSystem::ScaleLabel() const {
    char buf[48];
    std::snprintf(buf, sizeof buf, "render scale %.2f", drawnScale_);
    return buf;
}

void RenderSystem::EndFrame() { canvas_.Clear(); }

void RenderSystem::Shutdown() {
    // GPU objects must go while the context the front end made is still current.
    backend_.reset();
}

}  // namespace eng
