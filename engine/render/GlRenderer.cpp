/*
 * Draws a frame into an off-screen target and copies it to the window's framebuffer. RenderFrame
 * runs the cameras in depth order, optionally into a smaller scene target that is stretched
 * afterwards, then draws the canvas at full size. DrawCamera makes the shadow map if the frame has
 * none yet, then draws opaque meshes, terrain, sky, fluids, blended objects and outlines in that
 * order. Mesh passes group objects into instanced batches whose matrices share one buffer, so each
 * pass uploads its matrices just before drawing. The passes also share GL state, which each one
 * must set or restore for the next.
 */
#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/GlBackend.h"
#include "engine/render/GlShaderSources.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShadowFit.h"
#include "engine/render/TerrainRenderer.h"

namespace eng {

// The GL functions must be loaded before the renderer is made, since its setup and destructor call
// them. On failure the result is null and error says why.
std::unique_ptr<GraphicsBackend> CreateGlBackend(GlLoader loader, bool gles, std::string& error) {
    std::string missing;
    if (!gl::Load(loader, missing)) {
        error = "the GL context lacks " + missing;
        return nullptr;
    }
    auto r = std::make_unique<GlRenderer>(gles);
    if (!r->Initialize(error)) return nullptr;
    return r;
}

namespace {

const char* GlString(GLenum name) {
    const GLubyte* s = gl::GetString(name);
    return s ? reinterpret_cast<const char*>(s) : "?";
}

// Makes a white disc whose alpha fades smoothly from the centre to the rim. With a = 1 - r, the
// curve a*a*(3-2a) gives 0.5 halfway out and 0 from radius 1 on, so the texture's corners are
// fully transparent.
std::shared_ptr<Texture2D> SoftDisc() {
    constexpr int kSize = 64;
    auto t = std::make_shared<Texture2D>(kSize, kSize, true);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Samples at texel centres, so x runs from about -0.984 to 0.984 and the disc is
            // symmetric.
            float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
            float r = std::sqrt(dx * dx + dy * dy);
            float a = Mathf::Clamp01(1.0f - r);
            t->SetPixel(x, y, Color(1, 1, 1, a * a * (3 - 2 * a)));
        }
    t->name = "ParticleDisc";
    t->wrapMode = TextureWrapMode::Clamp;
    t->Apply(true);
    return t;
}

// Draws can share one instanced call only if all four fields agree, because the material settings
// and the shadow switch are uniforms set once per batch.
struct BatchKey {
    const GpuMesh* mesh;
    int submesh;
    const Material* material;
    bool receive;
    bool operator==(const BatchKey&) const = default;
};
struct BatchKeyHash {
    size_t operator()(const BatchKey& k) const {
        size_t h = std::hash<const void*>()(k.mesh);
        h ^= std::hash<const void*>()(k.material) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        // Submesh and shadow flag pack into one number without clashes: submesh 3 with shadows
        // gives 7, without gives 6.
        h ^= static_cast<size_t>(k.submesh * 2 + (k.receive ? 1 : 0)) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        return h;
    }
};

}  // namespace

GlRenderer::~GlRenderer() {
    if (!gl::Loaded()) return;
    frame_.Release();
    scene_.Release();
    if (shadowFbo_) gl::DeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_) gl::DeleteTextures(1, &shadowTex_);
    GLuint bufs[] = {instanceVbo_, spriteVbo_};
    for (GLuint b : bufs)
        if (b) gl::DeleteBuffers(1, &b);
    GLuint vaos[] = {spriteVao_, emptyVao_};
    for (GLuint v : vaos)
        if (v) gl::DeleteVertexArrays(1, &v);
}

// Fails only if neither the mesh shader nor the fallback builds. The other programs may fail
// without stopping startup; the shadow pass and the sky, for example, check valid() before
// drawing.
bool GlRenderer::Initialize(std::string& error) {
    std::string version = GlString(GL_VERSION);
    // OpenGL ES version strings already begin with "OpenGL", while desktop ones begin with the
    // number, so the prefix is added just where it is absent.
    description_ = (version.rfind("OpenGL", 0) == 0 ? version : "OpenGL " + version) + ", " + GlString(GL_RENDERER);
    bool fallbackOk = fallback_.Build("Fallback", glsl::kFallbackVertex, glsl::kFallbackFragment, gles_);
    meshOk_ = mesh_.Build("Mesh", (std::string(glsl::kVertexLighting) + glsl::kMeshVertex).c_str(),
                          (std::string(glsl::kLighting) + glsl::kMeshFragment).c_str(), gles_);
    if (!meshOk_ && !fallbackOk) {
        error = "not even the fallback shader compiles";
        return false;
    }
    if (!meshOk_) Log::Error("Renderer: meshes are drawn flat magenta because the mesh shader does not compile");
    depth_.Build("ShadowDepth", glsl::kDepthVertex, glsl::kDepthFragment, gles_);
    sprite_.Build("Sprite", glsl::kSpriteVertex, glsl::kSpriteFragment, gles_);
    outline_.Build("Outline", glsl::kOutlineVertex, glsl::kOutlineFragment, gles_);
    sky_.Build("Sky", glsl::kSkyVertex, glsl::kSkyFragment, gles_);

    gl::GenBuffers(1, &instanceVbo_);
    // Core profiles refuse to draw without a bound vertex array, even when the shader reads no
    // attributes; the sky uses this one.
    gl::GenVertexArrays(1, &emptyVao_);
    gl::GenVertexArrays(1, &spriteVao_);
    gl::GenBuffers(1, &spriteVbo_);
    gl::BindVertexArray(spriteVao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    // The layout must match SpriteVertex: position at byte 0, uv at 12, colour at 20.
    const GLsizei stride = sizeof(SpriteVertex);
    gl::EnableVertexAttribArray(GlMeshCache::kPosition);
    gl::VertexAttribPointer(GlMeshCache::kPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    gl::EnableVertexAttribArray(GlMeshCache::kUV);
    gl::VertexAttribPointer(GlMeshCache::kUV, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    gl::EnableVertexAttribArray(GlMeshCache::kColor);
    gl::VertexAttribPointer(GlMeshCache::kColor, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(5 * sizeof(float)));
    gl::BindVertexArray(0);
    particleTexture_ = SoftDisc();
    fluidOk_ = fluid_.Initialize(gles_);
    clock_ = std::make_unique<GlPhaseClock>(gles_);
    gl::FrontFace(GL_CW);  // our triangles wind clockwise seen from their front
    return true;
}

// Makes the target fit the given size, creating the GL objects on first use and reallocating their
// storage when the size changes. A matching size returns at once and leaves the bindings alone;
// otherwise this target's framebuffer stays bound, so callers bind what they need afterwards.
bool GlRenderer::RenderTarget::Ensure(int width, int height) {
    if (fbo && width == w && height == h) return true;
    if (!fbo) {
        gl::GenFramebuffers(1, &fbo);
        gl::GenTextures(1, &color);
        gl::GenRenderbuffers(1, &depth);
    }
    gl::BindTexture(GL_TEXTURE_2D, color);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and this texture has only level 0.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl::BindRenderbuffer(GL_RENDERBUFFER, depth);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    GLenum status = gl::CheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("Renderer: the " + std::to_string(width) + "x" + std::to_string(height) + " frame buffer is incomplete (status " +
                   std::to_string(status) + ")");
        // A zero size cannot match a real request, so the next call tries again, and ReadPixels
        // reports that there is no frame.
        w = h = 0;
        return false;
    }
    w = width;
    h = height;
    return true;
}

void GlRenderer::RenderTarget::Release() {
    if (fbo) gl::DeleteFramebuffers(1, &fbo);
    if (color) gl::DeleteTextures(1, &color);
    if (depth) gl::DeleteRenderbuffers(1, &depth);
    *this = RenderTarget{};
}

bool GlRenderer::EnsureShadowMap(int size) {
    if (shadowFbo_ && size == shadowSize_) return true;
    if (!shadowFbo_) {
        gl::GenFramebuffers(1, &shadowFbo_);
        gl::GenTextures(1, &shadowTex_);
    }
    gl::BindTexture(GL_TEXTURE_2D, shadowTex_);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Turns lookups into depth comparisons, as a sampler2DShadow in the shader requires; the
    // linear filter can then blend neighbouring comparison results into softer edges.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl::BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    // There is no colour attachment, so drawing and reading colour are switched off; otherwise
    // some desktop contexts call the framebuffer incomplete.
    GLenum none = GL_NONE;
    gl::DrawBuffers(1, &none);
    gl::ReadBuffer(GL_NONE);
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("Renderer: the shadow map cannot be made; drawing without shadows");
        shadowSize_ = 0;
        return false;
    }
    shadowSize_ = size;
    return true;
}

void GlRenderer::RenderFrame(RenderSystem& rs, int width, int height) {
    frameSystem_ = &rs;
    if (width < 1 || height < 1 || !frame_.Ensure(width, height)) return;
    clock_->BeginFrame();
    // The 3-D scene at the render scale, stretched over the full-size frame; the UI at full size on top.
    float scale = rs.renderScale();
    // Rounded and kept at one pixel or more: 1920x1080 at scale 0.75 gives 1440x810.
    int sceneW = std::max(1, static_cast<int>(std::lround(width * scale))), sceneH = std::max(1, static_cast<int>(std::lround(height * scale)));
    // If the smaller target cannot be made, the scene is drawn straight into the frame at full
    // size.
    bool scaled = (sceneW != width || sceneH != height) && scene_.Ensure(sceneW, sceneH);
    if (!scaled) sceneW = width, sceneH = height;
    sceneFbo_ = scaled ? scene_.fbo : frame_.fbo;
    // Taken from the rounded heights, so it is the ratio really in use, and 1 when nothing is
    // scaled.
    sceneScale_ = static_cast<float>(sceneH) / static_cast<float>(height);
    gl::BindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    gl::Viewport(0, 0, sceneW, sceneH);
    // Clears obey the scissor box and the write masks, so whatever the last frame left behind is
    // reset first.
    gl::Disable(GL_SCISSOR_TEST);
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl::DepthMask(GL_TRUE);
    gl::StencilMask(0xff);

    std::vector<Camera*> cameras = rs.cameras();
    // Sorts a copy, and stably, so cameras of equal depth keep the order in which the system lists
    // them.
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    // With no camera nothing else would clear the target, and the previous picture would show
    // through.
    if (cameras.empty()) {
        Color c = rs.settings.skyHorizon;
        gl::ClearColor(c.r, c.g, c.b, 1);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    shadowValid_ = false;
    for (size_t i = 0; i < cameras.size(); ++i) DrawCamera(rs, *cameras[i], sceneW, sceneH);
    if (scaled) {
        gl::BindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
        gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, frame_.fbo);
        // Linear filtering is allowed for colour only; depth and stencil stay behind, so the
        // canvas cannot test against the scene's depth.
        gl::BlitFramebuffer(0, 0, sceneW, sceneH, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, frame_.fbo);
    gl::Viewport(0, 0, width, height);
    {
        PhaseTimer t(*clock_, RenderPhase::UI);
        DrawCanvas(rs, width, height);
    }
    clock_->EndFrame(rs.mutableStats());

    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, frame_.fbo);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The picture stays in frame_ after this copy, which lets ReadPixels fetch it later, when the
    // window's own buffer may no longer hold it.
    gl::BlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl::BindFramebuffer(GL_FRAMEBUFFER, frame_.fbo);
    // Sweeping the caches walks their entries, so it is done every 120th frame, about every two
    // seconds at 60 frames per second.
    if (++frameCounter_ % 120 == 0) {
        meshes_.Collect();
        textures_.Collect();
        terrains_.Collect();
    }
    frameSystem_ = nullptr;
}

// Copies the last frame as tightly packed RGBA rows, bottom row first as GL delivers them. Returns
// false when there is no frame or GL reports an error.
bool GlRenderer::ReadPixels(std::vector<Color32>& out, int& width, int& height) {
    if (!frame_.fbo || frame_.w < 1) return false;
    width = frame_.w;
    height = frame_.h;
    out.resize(static_cast<size_t>(width) * height);
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, frame_.fbo);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return gl::GetError() == GL_NO_ERROR;
}

// Packs the matrices of all batches into the shared instance buffer and returns where each batch
// starts, in bytes. Batches of 2 and 3 matrices start at 0 and 128, as a matrix takes 64 bytes.
// Each call replaces the buffer's contents, so a pass must finish drawing before the next upload.
void GlRenderer::UploadInstances(const std::vector<Batch>& batches, std::vector<size_t>& offsets) {
    size_t total = 0;
    for (auto& b : batches) total += b.matrices.size();
    std::vector<float> data(total * 16);
    offsets.clear();
    size_t at = 0;
    for (auto& b : batches) {
        offsets.push_back(at * 16 * sizeof(float));
        for (auto& m : b.matrices) std::copy(m.m, m.m + 16, &data[(at++) * 16]);
    }
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
}

// Points the four matrix columns at one batch. Attribute pointers are stored in the bound vertex
// array, so the mesh's array must be bound before this call, and again for each batch.
void GlRenderer::BindInstances(size_t byteOffset) {
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (GLuint i = 0; i < 4; ++i)
        gl::VertexAttribPointer(GlMeshCache::kInstance + i, 4, GL_FLOAT, GL_FALSE, 16 * sizeof(float),
                                reinterpret_cast<const void*>(byteOffset + i * 4 * sizeof(float)));
}

// Draws the sun's depth map, or keeps the one from an earlier frame if its signature is unchanged.
// Returning before shadowValid_ is set leaves the surfaces unshadowed. The map size is rounded to
// a multiple of 64 and held between 256 and 4096: 2048 at render scale 0.75 gives 1536.
void GlRenderer::ShadowPass(RenderSystem& rs, const View& view) {
    Light* sun = rs.sun();
    if (!sun || !sun->shadows || !depth_.valid() || rs.settings.shadowStrength <= 0.0f) return;
    // Fewer pixels on screen need fewer shadow texels: the map shrinks with the render scale.
    int size = std::clamp(static_cast<int>(std::lround(rs.settings.shadowMapSize * rs.renderScale() / 64.0f)) * 64, 256, 4096);
    if (!EnsureShadowMap(size)) return;
    ShadowFit fit = ShadowFit::Compute(view.position, view.forward, sun->transform()->forward(), rs.settings.shadowDistance, size);
    lightViewProj_ = fit.viewProj;
    // The map spans twice the fit's radius, so a radius of 48 over 1536 texels makes a texel
    // 0.0625 world units wide. BindLighting scales its normal offset by this.
    shadowTexelWorld_ = 2.0f * fit.radius / static_cast<float>(size);
    Frustum lightFrustum = Frustum::FromMatrix(fit.viewProj);

    // Casters grouped by mesh part: the material does not matter for depth.
    std::vector<Batch> batches;
    std::unordered_map<BatchKey, size_t, BatchKeyHash> index;
    int casters = 0;
    casterFootprints_.clear();
    // What the map shows: the fit, then per caster its pose, mesh and mesh version.
    std::vector<float> signature(fit.viewProj.m, fit.viewProj.m + 16);
    signature.push_back(static_cast<float>(size));
    for (Renderer* r : rs.renderers()) {
        if (!r->castShadows) continue;
        auto mesh = r->drawnMesh();
        if (!mesh) continue;
        // Tested against the light's frustum and not the camera's, because an object outside the
        // view can still cast a shadow into it.
        if (!lightFrustum.Intersects(r->bounds())) continue;
        const GpuMesh* g = meshes_.Get(mesh);
        if (!g) continue;
        ++casters;
        casterFootprints_.push_back(LightFootprint(r->bounds()));
        const Matrix4x4& m = r->transform()->localToWorldMatrix();
        signature.insert(signature.end(), m.m, m.m + 16);
        // A float holds integers of up to 24 bits exactly; more bits would be rounded, and
        // different values could then look equal.
        signature.push_back(static_cast<float>(reinterpret_cast<uintptr_t>(g) & 0xffffff));
        signature.push_back(static_cast<float>(mesh->version() & 0xffffff));
        for (int s = 0; s < static_cast<int>(g->submeshes.size()); ++s) {
            BatchKey key{g, s, nullptr, false};
            auto [it, added] = index.emplace(key, batches.size());
            if (added) batches.push_back(Batch{g, s, nullptr, false, {}, 0});
            batches[it->second].matrices.push_back(r->transform()->localToWorldMatrix());
        }
    }
    for (TerrainRenderer* t : rs.terrains())
        if (t->castShadows && t->terrainData()) signature.push_back(static_cast<float>(t->terrainData()->heightsVersion() & 0xffffff));
    RenderStats& stats = rs.mutableStats();
    stats.shadowCasters = casters;
    // Set before the early return, because a map kept from before is as usable as a new one. The
    // light matrix and the casters' footprints have been refreshed by now.
    shadowValid_ = true;
    // Nothing moved since the map was drawn: it still holds.
    if (signature == shadowSignature_) return;
    shadowSignature_ = std::move(signature);
    ++stats.shadowMapsDrawn;
    gl::BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    gl::Viewport(0, 0, size, size);
    gl::Disable(GL_SCISSOR_TEST);
    gl::DepthMask(GL_TRUE);
    gl::Clear(GL_DEPTH_BUFFER_BIT);
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::Disable(GL_BLEND);
    // Both faces are drawn, so open or single-sided meshes cast shadows whichever way they face.
    gl::Disable(GL_CULL_FACE);
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the light, so that lit surfaces do not shadow
    // themselves in stripes.
    gl::PolygonOffset(1.5f, 3.0f);
    depth_.Use();
    depth_.Set("uLightViewProj", lightViewProj_);
    std::vector<size_t> offsets;
    UploadInstances(batches, offsets);
    for (size_t i = 0; i < batches.size(); ++i) {
        const Batch& b = batches[i];
        gl::BindVertexArray(b.mesh->vao);
        BindInstances(offsets[i]);
        const auto& range = b.mesh->submeshes[static_cast<size_t>(b.submesh)];
        gl::DrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(range.count), GL_UNSIGNED_INT,
                                  reinterpret_cast<const void*>(static_cast<uintptr_t>(range.offset) * sizeof(uint32_t)),
                                  static_cast<GLsizei>(b.matrices.size()));
        ++stats.drawCalls;
    }
    for (TerrainRenderer* t : rs.terrains()) {
        if (!t->castShadows || !t->terrainData()) continue;
        const GpuTerrain* g = terrains_.Get(t->terrainData(), stats.terrainTexelsUploaded);
        GlProgram* program = g ? TerrainProgram(*t->terrainData(), TerrainShading::Depth) : nullptr;
        if (!program) continue;
        std::vector<TerrainChunkDraw> draws;
        // The levels the camera sees, so that the shadow matches the ground it falls on.
        SelectTerrainChunks(*g, *t, view, lightFrustum, rs.settings.terrainLod, draws);
        program->Use();
        program->Set("uLightViewProj", lightViewProj_);
        program->Set("uViewProj", lightViewProj_);
        BindTerrain(*program, *g, *t);
        // DrawTerrainChunks may change both counters, so they are saved here, then the triangles
        // are put back and one draw call is added per chunk.
        int triangles = stats.triangles, calls = stats.drawCalls;
        DrawTerrainChunks(rs, *program, *g, draws);
        stats.triangles = triangles;  // the counts are of what the cameras see
        stats.drawCalls = calls + static_cast<int>(draws.size());
    }
    // Left on, the offset would shift the depth of the camera's passes too.
    gl::Disable(GL_POLYGON_OFFSET_FILL);
    gl::BindVertexArray(0);
}

// Projects the box's eight corners into light space and returns the rectangle around them. The
// limits start inverted, so the first corner sets all four.
GlRenderer::Footprint GlRenderer::LightFootprint(const Bounds& b) const {
    // The sun's projection is orthographic: a shadow lies under its caster in light space.
    Footprint f{1e30f, 1e30f, -1e30f, -1e30f};
    Vector3 lo = b.min(), hi = b.max();
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the low or high side per axis: i = 5 takes high x, low y and high
        // z.
        Vector3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        Vector3 p = lightViewProj_.MultiplyPoint(corner);
        f.x0 = std::min(f.x0, p.x), f.y0 = std::min(f.y0, p.y), f.x1 = std::max(f.x1, p.x), f.y1 = std::max(f.y1, p.y);
    }
    return f;
}

// Checks whether the box overlaps a recorded caster's rectangle in light space; touching edges
// count. Depth along the light is ignored, so an object between the sun and a caster passes too,
// which only costs it the lookups.
bool GlRenderer::MayBeShadowed(const Bounds& b) const {
    if (!shadowValid_) return false;
    Footprint f = LightFootprint(b);
    for (const Footprint& c : casterFootprints_)
        if (f.x0 <= c.x1 && c.x0 <= f.x1 && f.y0 <= c.y1 && c.y0 <= f.y1) return true;
    return false;
}

// Sets the sun, ambient, local light, shadow and fog uniforms. The program must be current
// already, as DrawBatches ensures by calling Use first.
void GlRenderer::BindLighting(RenderSystem& rs, GlProgram& p, const View& view) {
    const RenderSettings& s = rs.settings;
    Light* sun = rs.sun();
    if (sun) {
        p.Set("uSunDir", sun->transform()->forward().normalized());
        p.SetRgb("uSunColor", sun->color * std::max(0.0f, sun->intensity));
    } else {
        // A black sun adds no light; the direction is still set so that the uniform holds a proper
        // unit vector.
        p.Set("uSunDir", Vector3::down());
        p.SetRgb("uSunColor", Color::black());
    }
    p.SetRgb("uAmbientSky", s.ambientSky * s.ambientIntensity);
    p.SetRgb("uAmbientGround", s.ambientGround * s.ambientIntensity);
    float pos[32] = {}, col[32] = {}, dir[32] = {};
    int n = 0;
    for (Light* l : rs.lights()) {
        // The first eight local lights in list order whose reach touches the view are taken, not
        // the nearest eight. Directional lights are not part of these arrays.
        if (l->type == LightType::Directional || n >= 8) continue;
        Vector3 lp = l->transform()->position();
        float range = std::max(0.01f, l->range);
        Bounds reach(lp, Vector3::one() * (range * 2.0f));
        if (!view.frustum.Intersects(reach)) continue;
        Vector3 ld = l->transform()->forward().normalized();
        Color c = l->color * std::max(0.0f, l->intensity);
        // spotAngle is the full cone, so 60 degrees gives a half angle of 30 and a stored cosine
        // of about 0.866. The clamp keeps the half angle below 90 degrees.
        float half = Mathf::Clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad;
        float* P = &pos[n * 4];
        float* C = &col[n * 4];
        float* D = &dir[n * 4];
        // The fourth components carry the extra data: range beside the position, a spot flag
        // beside the colour, and the cone's cosine beside the direction.
        P[0] = lp.x, P[1] = lp.y, P[2] = lp.z, P[3] = range;
        C[0] = c.r, C[1] = c.g, C[2] = c.b, C[3] = l->type == LightType::Spot ? 1.0f : 0.0f;
        D[0] = ld.x, D[1] = ld.y, D[2] = ld.z, D[3] = std::cos(half);
        ++n;
    }
    p.Set("uLightCount", n);
    p.SetArray4("uLightPos", pos, 8);
    p.SetArray4("uLightColor", col, 8);
    p.SetArray4("uLightDir", dir, 8);
    p.Set("uShadowMap", static_cast<int>(kUnitShadow));
    gl::ActiveTexture(GL_TEXTURE0 + kUnitShadow);
    gl::BindTexture(GL_TEXTURE_2D, shadowTex_);
    bool shadows = shadowValid_ && shadowTex_ != 0;
    p.Set("uShadowsOn", shadows ? 1 : 0);
    p.Set("uShadowStrength", Mathf::Clamp01(s.shadowStrength));
    p.Set("uLightViewProj", lightViewProj_);
    // Grows with texel size and softness: texels of 0.05 units with softness 1 give an offset of
    // 0.1.
    p.Set("uShadowNormalOffset", shadows ? shadowTexelWorld_ * (1.0f + std::max(0.0f, s.shadowSoftness)) : 0.0f);
    p.Set("uCameraPos", view.position);
    p.SetRgb("uFogColor", s.fogColor);
    p.Set("uFogDensity", std::max(0.0f, s.fogDensity));
    gl::ActiveTexture(GL_TEXTURE0);
}

// Gathers what the camera can see. Opaque parts that share mesh, submesh, material and shadow flag
// merge into one batch; a transparent part gets a batch of its own, because blending needs each
// object in its place by distance.
void GlRenderer::CollectBatches(RenderSystem& rs, const View& view, std::vector<Batch>& opaque, std::vector<Batch>& transparent) {
    std::unordered_map<BatchKey, size_t, BatchKeyHash> index;
    for (Renderer* r : rs.renderers()) {
        // Each layer is one bit of the mask: a mask of 5 shows layers 0 and 2 and hides layer 1.
        if (!((view.cullingMask >> r->gameObject()->layer()) & 1)) continue;
        auto mesh = r->drawnMesh();
        if (!mesh) continue;
        Bounds b = r->bounds();
        if (!view.frustum.Intersects(b)) continue;
        const GpuMesh* g = meshes_.Get(mesh);
        if (!g) continue;
        const auto& mats = r->sharedMaterials();
        const Matrix4x4& m = r->transform()->localToWorldMatrix();
        // No shadow lookups on what no caster's shadow can reach.
        bool receive = r->receiveShadows && MayBeShadowed(b);
        for (int s = 0; s < static_cast<int>(g->submeshes.size()); ++s) {
            std::shared_ptr<Material> mat;
            if (mats.empty()) mat = Material::Default();
            else if (s < static_cast<int>(mats.size())) mat = mats[static_cast<size_t>(s)];
            else continue;  // more submeshes than materials: the extra parts are not drawn
            if (!mat) mat = Material::Default();
            if (mat->isTransparent()) {
                transparent.push_back(Batch{g, s, mat, receive, {m}, (b.center - view.position).sqrMagnitude()});
                continue;
            }
            BatchKey key{g, s, mat.get(), receive};
            auto [it, added] = index.emplace(key, opaque.size());
            if (added) opaque.push_back(Batch{g, s, mat, receive, {}, 0});
            opaque[it->second].matrices.push_back(m);
        }
    }
    // Farthest first, so nearer surfaces blend over those behind them. Squared distances order the
    // same way as real ones and save the root.
    std::sort(transparent.begin(), transparent.end(), [](const Batch& a, const Batch& b) { return a.distance > b.distance; });
    // Near to far, so the depth test rejects hidden pixels before they are shaded.
    auto dist = [&](const Matrix4x4& m) { return (Vector3(m.m[12], m.m[13], m.m[14]) - view.position).sqrMagnitude(); };
    for (Batch& b : opaque) {
        std::sort(b.matrices.begin(), b.matrices.end(), [&](const Matrix4x4& x, const Matrix4x4& y) { return dist(x) < dist(y); });
        // The matrices are sorted by now, so the front one is the nearest instance, and the batch
        // is ordered by it.
        b.distance = dist(b.matrices.front());
    }
    std::sort(opaque.begin(), opaque.end(), [](const Batch& a, const Batch& b) { return a.distance < b.distance; });
}

// Uploads the matrices, then draws each batch with one instanced call. The caller sets blending
// and depth writes. A program other than mesh_, such as the fallback, gets only the view matrix
// and no lighting or material values.
void GlRenderer::DrawBatches(RenderSystem& rs, std::vector<Batch>& batches, const View& view, GlProgram& program, bool transparent) {
    if (batches.empty()) return;
    std::vector<size_t> offsets;
    UploadInstances(batches, offsets);
    program.Use();
    bool full = &program == &mesh_;
    program.Set("uViewProj", view.viewProj);
    if (full) {
        BindLighting(rs, program, view);
        program.Set("uMainTex", static_cast<int>(kUnitMain));
    }
    RenderStats& stats = rs.mutableStats();
    for (size_t i = 0; i < batches.size(); ++i) {
        const Batch& b = batches[i];
        const Material& mat = *b.material;
        if (full) {
            program.Set("uColor", mat.color);
            program.SetRgb("uEmission", mat.emission);
            program.Set("uUnlit", (mat.shader == ShaderKind::Unlit || mat.shader == ShaderKind::Additive) ? 1 : 0);
            program.Set("uReceiveShadows", b.receiveShadows ? 1 : 0);
            program.Set("uSmoothness", mat.smoothness);
            program.Set("uDoubleSided", mat.doubleSided ? 1 : 0);
            program.Set("uUVST", mat.mainTextureScale.x, mat.mainTextureScale.y, mat.mainTextureOffset.x, mat.mainTextureOffset.y);
            gl::ActiveTexture(GL_TEXTURE0 + kUnitMain);
            gl::BindTexture(GL_TEXTURE_2D, textures_.Get(mat.mainTexture));
        }
        if (mat.doubleSided) gl::Disable(GL_CULL_FACE);
        else gl::Enable(GL_CULL_FACE);
        if (transparent) {
            if (mat.shader == ShaderKind::Additive) gl::BlendFunc(GL_SRC_ALPHA, GL_ONE);
            else gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        gl::BindVertexArray(b.mesh->vao);
        BindInstances(offsets[i]);
        const auto& range = b.mesh->submeshes[static_cast<size_t>(b.submesh)];
        gl::DrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(range.count), GL_UNSIGNED_INT,
                                  reinterpret_cast<const void*>(static_cast<uintptr_t>(range.offset) * sizeof(uint32_t)),
                                  static_cast<GLsizei>(b.matrices.size()));
        ++stats.drawCalls;
        stats.instances += static_cast<int>(b.matrices.size());
        // 36 indices drawn for 10 instances count as 120 triangles.
        stats.triangles += static_cast<int>(range.count / 3 * b.matrices.size());
    }
    gl::BindVertexArray(0);
}

void GlRenderer::DrawSky(RenderSystem& rs, const View& view, const Matrix4x4& proj, const Matrix4x4& viewMatrix) {
    if (!sky_.valid()) return;
    sky_.Use();
    sky_.Set("uInvViewProj", (proj * viewMatrix).inverse());  // the far plane back to world space
    sky_.Set("uCameraPos", view.position);
    sky_.SetRgb("uSkyTop", rs.settings.skyTop);
    sky_.SetRgb("uSkyHorizon", rs.settings.skyHorizon);
    sky_.SetRgb("uGroundColor", rs.settings.fogColor * 0.85f);
    gl::Enable(GL_DEPTH_TEST);
    // The depth buffer is cleared to the far plane, and the equal part of the test lets a sky
    // lying exactly there pass. Writes are off, so later passes still find the depth clear.
    gl::DepthFunc(GL_LEQUAL);
    gl::DepthMask(GL_FALSE);
    gl::Disable(GL_CULL_FACE);
    gl::Disable(GL_BLEND);
    gl::BindVertexArray(emptyVao_);
    // One triangle without vertex buffers; the shader has to work out its corners from the vertex
    // index.
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    gl::BindVertexArray(0);
    gl::DepthMask(GL_TRUE);
    ++rs.mutableStats().drawCalls;
}

void GlRenderer::DrawCamera(RenderSystem& rs, Camera& cam, int surfaceW, int surfaceH) {
    View view;
    Matrix4x4 viewMatrix = cam.worldToCameraMatrix();
    Matrix4x4 proj = cam.projectionMatrix();
    view.viewProj = proj * viewMatrix;
    view.frustum = Frustum::FromMatrix(view.viewProj);
    Transform* t = cam.transform();
    view.position = t->position();
    view.forward = t->forward();
    view.right = t->right();
    view.up = t->up();
    // The camera's rectangle is in fractions of the surface: (0.5, 0, 0.5, 1) on 1920x1080 becomes
    // x 960, y 0, 960 wide and 1080 high.
    view.x = static_cast<int>(std::lround(Mathf::Clamp01(cam.rect.x) * surfaceW));
    view.y = static_cast<int>(std::lround(Mathf::Clamp01(cam.rect.y) * surfaceH));
    view.width = std::max(1, static_cast<int>(std::lround(Mathf::Clamp01(cam.rect.z) * surfaceW)));
    view.height = std::max(1, static_cast<int>(std::lround(Mathf::Clamp01(cam.rect.w) * surfaceH)));
    view.cullingMask = cam.cullingMask;
    // Screen pixels covered by one world unit at distance 1: a 60 degree vertical view on 1080
    // rows gives 540 * 1.732, about 935. Orthographic size does not depend on distance, and zero
    // marks that case.
    view.projectionScale = cam.orthographic ? 0.0f : 0.5f * static_cast<float>(view.height) * proj.m[5];

    // One shadow map per frame, fitted to the first camera that draws.
    if (!shadowValid_) {
        PhaseTimer t(*clock_, RenderPhase::Shadow);
        ShadowPass(rs, view);
    }

    // The shadow pass may have left its own framebuffer and viewport bound, so both are set again.
    gl::BindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    gl::Viewport(view.x, view.y, view.width, view.height);
    // A clear ignores the viewport but obeys the scissor box; without it, a camera in one corner
    // would wipe the whole surface.
    gl::Enable(GL_SCISSOR_TEST);
    gl::Scissor(view.x, view.y, view.width, view.height);
    gl::DepthMask(GL_TRUE);
    gl::StencilMask(0xff);
    switch (cam.clearFlags) {
        case CameraClearFlags::Skybox:
            // The sky is drawn after the opaque objects, only where they left the depth clear.
            gl::Clear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            break;
        case CameraClearFlags::SolidColor: {
            Color c = cam.backgroundColor;
            gl::ClearColor(c.r, c.g, c.b, c.a);
            gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Depth: gl::Clear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
    }

    std::vector<Batch> opaque, transparent;
    CollectBatches(rs, view, opaque, transparent);
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::Disable(GL_BLEND);
    GlProgram& program = meshOk_ ? mesh_ : fallback_;
    {
        PhaseTimer t(*clock_, RenderPhase::Meshes);
        DrawBatches(rs, opaque, view, program, false);
    }
    {
        PhaseTimer t(*clock_, RenderPhase::Terrain);
        DrawTerrains(rs, view);
    }
    // Lives until the function returns, so it covers everything below, outlines included. The
    // earlier timers sit in their own blocks because GL allows one elapsed-time query at a time.
    PhaseTimer late(*clock_, RenderPhase::Transparent);
    // The sky goes with the late, cheap work: only the pixels nothing else covered.
    if (cam.clearFlags == CameraClearFlags::Skybox) DrawSky(rs, view, proj, viewMatrix);
    DrawFluids(rs, view, proj, viewMatrix);

    gl::Enable(GL_BLEND);
    // Blended surfaces still test against depth but do not write it; otherwise a glass pane would
    // hide the particles, lines and texts drawn after it.
    gl::DepthMask(GL_FALSE);
    DrawBatches(rs, transparent, view, program, true);
    DrawParticles(rs, view);
    DrawLines(rs, view);
    DrawTexts(rs, view);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    DrawOutlines(rs, view);
    // Framebuffer copies obey the scissor box as well, so leaving it on would crop the copy to the
    // last camera's rectangle.
    gl::Disable(GL_SCISSOR_TEST);
}

}  // namespace eng
