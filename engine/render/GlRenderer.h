#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Matrix4x4.h"
#include "engine/render/Frustum.h"
#include "engine/render/GlFluidPass.h"
#include "engine/render/GlFunctions.h"
#include "engine/render/GlMeshCache.h"
#include "engine/render/GlPhaseClock.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlTerrainCache.h"
#include "engine/render/GlTextureCache.h"
#include "engine/render/GraphicsBackend.h"
#include "engine/render/Material.h"

namespace eng {

class Camera;
class Renderer;
class TerrainRenderer;
class RenderSystem;

/// The OpenGL backend: a shadow pass for the sun, then per camera instanced
/// opaque meshes, terrain, the sky, transparent meshes, particles, lines,
/// world texts and outlines (at the render scale, stretched to full size);
/// then the 2-D canvas at full size. Draws into its own framebuffer, which
/// is copied to the window and kept for screenshots.
class GlRenderer final : public GraphicsBackend {
public:
    explicit GlRenderer(bool gles) : gles_(gles) {}
    ~GlRenderer() override;

    /// Builds the programs and buffers; false when nothing can draw.
    bool Initialize(std::string& error);
    void RenderFrame(RenderSystem& system, int width, int height) override;
    bool ReadPixels(std::vector<Color32>& out, int& width, int& height) override;
    std::string description() const override { return description_; }
    void Finish() override { gl::Finish(); }

private:
    static constexpr GLuint kUnitMain = 0, kUnitShadow = 1, kUnitHeight = 2, kUnitAlpha = 3, kUnitLayer0 = 4;
    struct SpriteVertex {
        float x, y, z, u, v, r, g, b, a;
    };
    /// One draw of a mesh part: instances with the same mesh, submesh and material.
    struct Batch {
        const GpuMesh* mesh;
        int submesh;
        std::shared_ptr<Material> material;
        bool receiveShadows;
        std::vector<Matrix4x4> matrices;
        float distance = 0;  // transparent sorting
    };
    struct View {
        Matrix4x4 viewProj;
        Vector3 position;
        Vector3 forward, right, up;
        Frustum frustum;
        int x, y, width, height;
        int cullingMask;
        float projectionScale;  ///< pixels per radian at the centre; 0 when orthographic
    };

    /// A colour texture with a depth-stencil buffer to draw into.
    struct RenderTarget {
        GLuint fbo = 0, color = 0, depth = 0;
        int w = 0, h = 0;
        bool Ensure(int width, int height);
        void Release();
    };
    bool EnsureShadowMap(int size);
    void ShadowPass(RenderSystem& rs, const View& view);
    void DrawCamera(RenderSystem& rs, Camera& cam, int surfaceW, int surfaceH);
    void DrawSky(RenderSystem& rs, const View& view, const Matrix4x4& proj, const Matrix4x4& viewMatrix);
    void CollectBatches(RenderSystem& rs, const View& view, std::vector<Batch>& opaque, std::vector<Batch>& transparent);
    void DrawBatches(RenderSystem& rs, std::vector<Batch>& batches, const View& view, GlProgram& program, bool transparent);
    void BindLighting(RenderSystem& rs, GlProgram& p, const View& view);
    /// A box's rectangle in the shadow map's clip space.
    struct Footprint {
        float x0, y0, x1, y1;
    };
    Footprint LightFootprint(const Bounds& b) const;
    /// True when some shadow caster of this frame could darken part of the box.
    bool MayBeShadowed(const Bounds& b) const;
    /// How a chunk of terrain is shaded: near (shadowed per pixel), far (all per vertex), or into the shadow map.
    enum class TerrainShading { Near, NearUnshadowed, Far, Depth };
    struct TerrainChunkDraw {
        int chunk;
        TerrainLod::Choice choice;
        bool shadowed;  ///< under some shadow caster's footprint
    };
    void DrawTerrains(RenderSystem& rs, const View& view);
    void SelectTerrainChunks(const GpuTerrain& g, const TerrainRenderer& t, const View& view, const Frustum& frustum,
                             const TerrainLodSettings& lodSettings, std::vector<TerrainChunkDraw>& out) const;
    void BindTerrain(GlProgram& p, const GpuTerrain& g, const TerrainRenderer& t);
    void DrawTerrainChunks(RenderSystem& rs, GlProgram& p, const GpuTerrain& g, const std::vector<TerrainChunkDraw>& draws);
    /// The terrain program for a shading and the layers `data` uses (built on first use; null if it does not compile).
    GlProgram* TerrainProgram(const TerrainData& data, TerrainShading shading);
    void DrawFluids(RenderSystem& rs, const View& view, const Matrix4x4& proj, const Matrix4x4& viewMatrix);
    void DrawParticles(RenderSystem& rs, const View& view);
    void DrawLines(RenderSystem& rs, const View& view);
    void DrawTexts(RenderSystem& rs, const View& view);
    void DrawOutlines(RenderSystem& rs, const View& view);
    void DrawCanvas(RenderSystem& rs, int width, int height);
    void DrawSprites(const std::vector<SpriteVertex>& verts, GLuint texture, bool textMask, bool additive, const Matrix4x4& viewProj);
    void UploadInstances(const std::vector<Batch>& batches, std::vector<size_t>& offsets);
    void BindInstances(size_t byteOffset);
    static void Quad(std::vector<SpriteVertex>& out, Vector3 a, Vector3 b, Vector3 c, Vector3 d, float u0, float v0, float u1, float v1, Color col);

    bool gles_;
    std::string description_;
    GlProgram mesh_, depth_, sprite_, outline_, sky_, fallback_;
    bool meshOk_ = false;
    std::unordered_map<int, std::unique_ptr<GlProgram>> terrainPrograms_;  // by variant key; null when it failed
    GlFluidPass fluid_;
    bool fluidOk_ = false;
    GlMeshCache meshes_;
    GlTextureCache textures_;
    GlTerrainCache terrains_;
    RenderTarget frame_;   ///< the full-size picture, UI included: what is shown and read back
    RenderTarget scene_;   ///< the 3-D scene below full scale
    GLuint sceneFbo_ = 0;  ///< where the cameras draw this frame
    float sceneScale_ = 1;  ///< its size against the full picture
    std::unique_ptr<GlPhaseClock> clock_;
    GLuint shadowFbo_ = 0, shadowTex_ = 0;
    int shadowSize_ = 0;
    bool shadowValid_ = false;
    Matrix4x4 lightViewProj_;
    float shadowTexelWorld_ = 0;
    std::vector<Footprint> casterFootprints_;  ///< of this frame's shadow casters
    std::vector<float> shadowSignature_;       ///< what the shadow map was last drawn from
    GLuint instanceVbo_ = 0;
    GLuint spriteVao_ = 0, spriteVbo_ = 0;
    GLuint emptyVao_ = 0;
    std::shared_ptr<Texture2D> particleTexture_;
    std::unordered_map<std::string, std::shared_ptr<Texture2D>> layerTextures_;
    std::unordered_map<std::string, Color> layerAverages_;  ///< average colour of each layer texture
    std::shared_ptr<Texture2D> LayerTexture(const std::string& path);
    RenderSystem* frameSystem_ = nullptr;
    int frameCounter_ = 0;
};

}  // namespace eng
