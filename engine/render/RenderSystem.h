#pragma once
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/DynamicResolution.h"
#include "engine/render/GraphicsBackend.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderStats.h"

namespace eng {

class Renderer;
class Camera;
class Light;
class TerrainRenderer;
class ParticleSystem;
class LineRenderer;
class TextMesh;
class Outline;
class OutlineEffect;

/// The world's renderer: knows every enabled drawable, light and camera
/// (they add themselves when enabled) and, when a graphics backend is
/// attached, draws them in the Render phase. Without a backend (headless)
/// everything keeps its state and nothing draws.
///   world.GetSystem<RenderSystem>().canvas().DrawRect(...)
class RenderSystem final : public WorldSystem {
public:
    RenderSystem() = default;
    ~RenderSystem() override;

    /// Late in the Render phase, after UI systems have queued their 2-D drawing.
    int order() const override { return 1000; }
    void Render() override;
    void EndFrame() override;
    void Shutdown() override;

    /// Attaches the backend that draws (the window front end does this); null detaches.
    void SetBackend(std::unique_ptr<GraphicsBackend> backend);
    GraphicsBackend* backend() const { return backend_.get(); }
    bool hasBackend() const { return backend_ != nullptr; }
    /// Size the backend draws at (the window's drawable size).
    void SetSurfaceSize(int width, int height);
    int surfaceWidth() const { return surfaceWidth_; }
    int surfaceHeight() const { return surfaceHeight_; }

    RenderSettings settings;
    const RenderStats& stats() const { return stats_; }
    RenderStats& mutableStats() { return stats_; }

    /// Screen-space drawing for the UI, emptied at every frame end.
    Canvas2D& canvas() { return canvas_; }

    // Registration, called by the components themselves.
    void Add(Renderer* r) { AddTo(renderers_, r); }
    void Remove(Renderer* r) { RemoveFrom(renderers_, r); }
    void Add(Camera* c) { AddTo(cameras_, c); }
    void Remove(Camera* c) { RemoveFrom(cameras_, c); }
    void Add(Light* l) { AddTo(lights_, l); }
    void Remove(Light* l) { RemoveFrom(lights_, l); }
    void Add(TerrainRenderer* t) { AddTo(terrains_, t); }
    void Remove(TerrainRenderer* t) { RemoveFrom(terrains_, t); }
    void Add(ParticleSystem* p) { AddTo(particleSystems_, p); }
    void Remove(ParticleSystem* p) { RemoveFrom(particleSystems_, p); }
    void Add(LineRenderer* l) { AddTo(lines_, l); }
    void Remove(LineRenderer* l) { RemoveFrom(lines_, l); }
    void Add(TextMesh* t) { AddTo(texts_, t); }
    void Remove(TextMesh* t) { RemoveFrom(texts_, t); }
    void Add(Outline* o) { AddTo(outlines_, o); }
    void Remove(Outline* o) { RemoveFrom(outlines_, o); }
    void Add(OutlineEffect* e) { AddTo(outlineEffects_, e); }
    void Remove(OutlineEffect* e) { RemoveFrom(outlineEffects_, e); }

    // What is enabled now, in the order it was enabled.
    const std::vector<Renderer*>& renderers() const { return renderers_; }
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<TerrainRenderer*>& terrains() const { return terrains_; }
    const std::vector<ParticleSystem*>& particleSystems() const { return particleSystems_; }
    const std::vector<LineRenderer*>& lines() const { return lines_; }
    const std::vector<TextMesh*>& texts() const { return texts_; }
    const std::vector<Outline*>& outlines() const { return outlines_; }
    const std::vector<OutlineEffect*>& outlineEffects() const { return outlineEffects_; }
    /// The effect whose palette outlines use: the earliest enabled one, or null.
    OutlineEffect* activeOutlineEffect() const { return outlineEffects_.empty() ? nullptr : outlineEffects_.front(); }
    /// The light that casts the shadow map: the first enabled directional light, or null.
    Light* sun() const;

    /// "render scale 0.75": the scale the last drawn frame's 3-D scene had.
    std::string ScaleLabel() const;
    /// Writes the last drawn frame as a PNG (atomically), noting its render
    /// scale in a "RenderScale" text chunk; false with `error` set
    /// when nothing draws (headless) or the file cannot be written.
    bool WriteScreenshot(const std::string& path, std::string& error);

    /// Frames drawn by the backend so far.
    int framesRendered() const { return framesRendered_; }

    /// Share of the window's size (each side) the 3-D scene is drawn at, 0.5 .. 1.0;
    /// the UI is drawn at full size over it.
    float renderScale() const { return resolution_.scale(); }
    /// Command-line choices that win over the player's "graphics" settings.
    void SetResolutionOverrides(const ResolutionOverrides& o);
    const ResolutionSettings& resolutionSettings() const { return resolution_.settings(); }
    /// Wall time of the last frame, from one drawn frame to the next (0 before the second).
    float frameSeconds() const { return frameSeconds_; }

private:
    template <class T>
    static void AddTo(std::vector<T*>& list, T* item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    template <class T>
    static void RemoveFrom(std::vector<T*>& list, T* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it != list.end()) list.erase(it);
    }

    std::unique_ptr<GraphicsBackend> backend_;
    int surfaceWidth_ = 1280;
    int surfaceHeight_ = 720;
    RenderStats stats_;
    Canvas2D canvas_;
    int framesRendered_ = 0;
    void RefreshResolution();
    DynamicResolution resolution_;
    ResolutionOverrides resolutionOverrides_;
    unsigned long long settingsSeen_ = ~0ull;
    std::chrono::steady_clock::time_point lastFrame_{};
    float frameSeconds_ = 0;
    float drawnScale_ = 1;

    std::vector<Renderer*> renderers_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<TerrainRenderer*> terrains_;
    std::vector<ParticleSystem*> particleSystems_;
    std::vector<LineRenderer*> lines_;
    std::vector<TextMesh*> texts_;
    std::vector<Outline*> outlines_;
    std::vector<OutlineEffect*> outlineEffects_;
};

}  // namespace eng
