#include "engine/render/RenderSystem.h"

#include "engine/render/ImageCodec.h"
#include "engine/render/Light.h"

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

void RenderSystem::Render() {
    stats_ = {};
    if (!backend_) return;
    backend_->RenderFrame(*this, surfaceWidth_, surfaceHeight_);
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
    return ImageCodec::WritePng(path, w, h, pixels.data(), error);
}

void RenderSystem::EndFrame() { canvas_.Clear(); }

void RenderSystem::Shutdown() {
    // GPU objects must go while the context the front end made is still current.
    backend_.reset();
}

}  // namespace eng
