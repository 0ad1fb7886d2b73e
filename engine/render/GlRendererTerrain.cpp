// The terrain part of the GL backend: per chunk a level of detail and a
// shading variant, near chunks first so that the depth test spares the far ones.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/GlShaderSources.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TerrainRenderer.h"

namespace eng {

// Loads a ground texture once and keeps it under its path; that first load also stores the mean of
// its pixels in layerAverages_. An empty path stands for a layer without a texture and gives null.
std::shared_ptr<Texture2D> GlRenderer::LayerTexture(const std::string& path) {
    if (path.empty()) return nullptr;
    auto& cached = layerTextures_[path];
    if (!cached) {
        cached = Texture2D::Load(path);
        // What the texture looks like from far away, for chunks shaded per vertex.
        Color sum(0, 0, 0, 0);
        std::vector<Color> pixels = cached->GetPixels();
        for (const Color& c : pixels) sum = sum + c;
        // White leaves the layer's colour unchanged when multiplied, so a texture without pixels
        // neither divides by zero nor darkens the far chunks.
        layerAverages_[path] = pixels.empty() ? Color::white() : sum * (1.0f / static_cast<float>(pixels.size()));
    }
    return cached;
}

// Builds a shader variant the first time its combination is asked for and hands out the cached one
// afterwards. The map keeps ownership, so callers must not delete the pointer, and they must
// expect null.
GlProgram* GlRenderer::TerrainProgram(const TerrainData& data, TerrainShading shading) {
    const auto& layers = data.terrainLayers();
    int count = std::min<int>(4, static_cast<int>(layers.size()));
    int textured = 0;
    for (int i = 0; i < count; ++i)
        if (LayerTexture(layers[static_cast<size_t>(i)].texturePath)) textured |= 1 << i;
    // Far chunks drop textures too: a few pixels per cell show only the texture's average colour.
    if (shading == TerrainShading::Far || shading == TerrainShading::Depth) textured = 0;
    // The count (0 to 4) takes bits 0 to 2, the texture mask bits 3 to 6, and the shading starts
    // at bit 7, so no two combinations collide. Three layers with textures on the first and third
    // give 3 | 5 << 3 = 43, plus 128 times the shading value.
    int key = count | textured << 3 | static_cast<int>(shading) << 7;
    // The null entry goes in before the build, so a variant that fails to compile stays null and
    // is neither built nor logged again every frame.
    auto [it, added] = terrainPrograms_.emplace(key, nullptr);
    if (!added) return it->second.get();
    std::string defines = "#define TERRAIN_LAYERS " + std::to_string(count) + "\n";
    for (int i = 0; i < 4; ++i) defines += "#define TERRAIN_TEX" + std::to_string(i) + ((textured >> i & 1) ? " 1\n" : " 0\n");
    defines += std::string("#define TERRAIN_SHADOWS ") + (shading == TerrainShading::Near ? "1\n" : "0\n");
    defines += std::string("#define TERRAIN_FAR ") + (shading == TerrainShading::Far ? "1\n" : "0\n");
    std::string vertex = defines + glsl::kVertexLighting + glsl::kTerrainVertex;
    std::string fragment = shading == TerrainShading::Depth ? std::string(glsl::kDepthFragment)
                                                            : defines + glsl::kLighting + glsl::kTerrainFragment;
    auto program = std::make_unique<GlProgram>();
    if (program->Build("Terrain" + std::to_string(key), vertex.c_str(), fragment.c_str(), gles_)) it->second = std::move(program);
    else Log::Error("Renderer: terrain variant " + std::to_string(key) + " does not compile; those chunks are not drawn");
    return it->second.get();
}

// Fills out with the chunks inside the frustum, each with its level, morph and a flag for possible
// shadow, sorted near to far. Only the transform's position counts here; its rotation and scale
// play no part.
void GlRenderer::SelectTerrainChunks(const GpuTerrain& g, const TerrainRenderer& t, const View& view, const Frustum& frustum,
                                     const TerrainLodSettings& lodSettings, std::vector<TerrainChunkDraw>& out) const {
    out.clear();
    Vector3 origin = t.transform()->position();
    Vector3 size = t.terrainData()->size();
    float cellX = size.x / static_cast<float>(g.resolution - 1), cellZ = size.z / static_cast<float>(g.resolution - 1);
    float skirt = g.lod.skirtDepth();
    // Chunk rectangles start at the terrain's own corner, so the eye is moved into that space
    // before distances are measured.
    TerrainLod::View lodView{view.position - origin, view.projectionScale};
    const auto& chunks = g.lod.chunks();
    for (int i = 0; i < static_cast<int>(chunks.size()); ++i) {
        const TerrainLod::Chunk& c = chunks[static_cast<size_t>(i)];
        Bounds b;
        // The box reaches down by the skirt depth, or a chunk of which only the skirt is in view
        // would be culled.
        b.SetMinMax(origin + Vector3(c.x0 * cellX, c.minHeight - skirt, c.z0 * cellZ), origin + Vector3(c.x1 * cellX, c.maxHeight, c.z1 * cellZ));
        if (!frustum.Intersects(b)) continue;
        out.push_back({i, g.lod.Select(i, lodView, lodSettings), MayBeShadowed(b)});
    }
    std::sort(out.begin(), out.end(), [](const TerrainChunkDraw& a, const TerrainChunkDraw& b) { return a.choice.distance < b.choice.distance; });
}

void GlRenderer::BindTerrain(GlProgram& p, const GpuTerrain& g, const TerrainRenderer& t) {
    const TerrainData& data = *t.terrainData();
    Vector3 origin = t.transform()->position(), size = data.size();
    p.Set("uHeightTex", static_cast<int>(kUnitHeight));
    p.Set("uAlphaTex", static_cast<int>(kUnitAlpha));
    p.Set("uRes", g.resolution);
    p.Set("uOrigin", origin);
    p.Set("uSize", size);
    p.Set("uOriginXZ", origin.x, origin.z);
    // Turns a world position into 0..1 across the weight map; a terrain of zero extent gets 0
    // instead of a division by zero.
    p.Set("uRcpSizeXZ", size.x > 0 ? 1.0f / size.x : 0.0f, size.z > 0 ? 1.0f / size.z : 0.0f);
    p.Set("uSkirtDepth", g.lod.skirtDepth());
    gl::ActiveTexture(GL_TEXTURE0 + kUnitHeight);
    gl::BindTexture(GL_TEXTURE_2D, g.heightTex);
    gl::ActiveTexture(GL_TEXTURE0 + kUnitAlpha);
    gl::BindTexture(GL_TEXTURE_2D, g.alphaTex);
    const auto& layers = data.terrainLayers();
    int count = std::min<int>(4, static_cast<int>(layers.size()));
    float colors[16] = {}, farColors[16] = {}, tiles[16] = {};
    static const char* const kSamplers[4] = {"uLayerTex0", "uLayerTex1", "uLayerTex2", "uLayerTex3"};
    for (int i = 0; i < count; ++i) {
        const TerrainLayer& L = layers[static_cast<size_t>(i)];
        colors[i * 4] = L.color.r, colors[i * 4 + 1] = L.color.g, colors[i * 4 + 2] = L.color.b, colors[i * 4 + 3] = L.color.a;
        // Stored as repeats per world unit: a tile size of 8 gives 0.125, so the pattern repeats
        // every 8 units. Sizes near zero fall back to one repeat per unit.
        tiles[i * 4] = L.tileSize.x > 1e-4f ? 1.0f / L.tileSize.x : 1.0f;
        tiles[i * 4 + 1] = L.tileSize.y > 1e-4f ? 1.0f / L.tileSize.y : 1.0f;
        // This call must come before the read of layerAverages_, because it is what fills the
        // entry for the path.
        std::shared_ptr<Texture2D> tex = LayerTexture(L.texturePath);
        Color far = tex ? L.color * layerAverages_[L.texturePath] : L.color;
        farColors[i * 4] = far.r, farColors[i * 4 + 1] = far.g, farColors[i * 4 + 2] = far.b, farColors[i * 4 + 3] = far.a;
        if (!tex) continue;
        p.Set(kSamplers[i], static_cast<int>(kUnitLayer0 + i));
        gl::ActiveTexture(GL_TEXTURE0 + kUnitLayer0 + static_cast<GLuint>(i));
        gl::BindTexture(GL_TEXTURE_2D, textures_.Get(tex));
    }
    // GlTerrainCache binds its textures without choosing a unit, so the next terrain's upload
    // would otherwise land on the last layer unit set here.
    gl::ActiveTexture(GL_TEXTURE0);
    p.SetArray4("uLayerColor", colors, 4);
    p.SetArray4("uLayerFarColor", farColors, 4);
    p.SetArray4("uLayerTile", tiles, 4);
    gl::BindVertexArray(g.vao);
}

// Needs the program in use and the terrain's vertex array bound, which the pass in DrawTerrains
// sees to. Only the step, the morph and the index range differ from chunk to chunk.
void GlRenderer::DrawTerrainChunks(RenderSystem& rs, GlProgram& p, const GpuTerrain& g, const std::vector<TerrainChunkDraw>& draws) {
    RenderStats& stats = rs.mutableStats();
    GLint step = p.Location("uStep"), morph = p.Location("uMorph");
    for (const TerrainChunkDraw& d : draws) {
        const TerrainLod::Range& r = g.ranges[static_cast<size_t>(d.chunk)][static_cast<size_t>(d.choice.level)];
        // Level 3 steps 8 samples at a time. The vertex shader uses the step to find samples the
        // next coarser grid lacks: at step 2, sample (6, 4) has 6 % 4 = 2, so it morphs towards
        // the mean of samples 4 and 8 in that row.
        gl::Uniform1i(step, 1 << d.choice.level);
        gl::Uniform1f(morph, d.choice.morph);
        // The range's offset counts indices while GL wants bytes, hence the factor of 4: offset
        // 300 becomes byte 1200.
        gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(r.count), GL_UNSIGNED_INT,
                         reinterpret_cast<const void*>(static_cast<uintptr_t>(r.offset) * sizeof(uint32_t)));
        ++stats.drawCalls;
        stats.triangles += static_cast<int>(r.count / 3);
        stats.terrainTriangles += static_cast<int>(r.count / 3);
        ++stats.terrainChunksByLevel[static_cast<size_t>(d.choice.level)];
    }
}

// For each terrain this layer mask and frustum let through, brings the GPU copy up to date, picks
// the chunks and splits them into three lists by shading, so that a terrain needs at most three
// program switches.
void GlRenderer::DrawTerrains(RenderSystem& rs, const View& view) {
    RenderStats& stats = rs.mutableStats();
    std::vector<TerrainChunkDraw> draws, nearShadowed, near, far;
    for (TerrainRenderer* t : rs.terrains()) {
        auto data = t->terrainData();
        if (!data || !((view.cullingMask >> t->gameObject()->layer()) & 1)) continue;
        // Tested before the cache is asked, so this pass uploads no edits for a terrain out of
        // view; they wait until it is seen again.
        if (!view.frustum.Intersects(t->bounds())) continue;
        const GpuTerrain* g = terrains_.Get(data, stats.terrainTexelsUploaded);
        if (!g) continue;
        if (data->terrainLayers().size() > 4) {
            static bool logged = false;
            if (!logged) Log::Warning("Terrain " + data->name() + ": only its first 4 ground layers are drawn");
            logged = true;
        }
        SelectTerrainChunks(*g, *t, view, view.frustum, rs.settings.terrainLod, draws);
        // Shadows are looked up only on chunks under some caster; chunks that need
        // neither shadows nor textures, past a few metres, are shaded wholly per vertex.
        float farFrom = rs.settings.terrainLod.farShadingDistance;
        near.clear();
        nearShadowed.clear();
        far.clear();
        for (const TerrainChunkDraw& d : draws) {
            // Shadow takes precedence over distance: with far shading from 60 and shadows up to
            // 100, a chunk at 80 goes to nearShadowed if a caster may cover it and to far if not.
            // Appending in order keeps each list sorted near to far.
            if (d.shadowed && d.choice.distance < rs.settings.shadowDistance) nearShadowed.push_back(d);
            else (d.choice.distance < farFrom ? near : far).push_back(d);
        }
        gl::Enable(GL_CULL_FACE);
        auto pass = [&](const std::vector<TerrainChunkDraw>& list, TerrainShading shading) {
            if (list.empty()) return;
            GlProgram* p = TerrainProgram(*data, shading);
            if (!p) return;
            // Uniforms go to the program in use, so this has to come before the binding calls
            // below.
            p->Use();
            BindLighting(rs, *p, view);
            p->Set("uViewProj", view.viewProj);
            BindTerrain(*p, *g, *t);
            DrawTerrainChunks(rs, *p, *g, list);
        };
        pass(nearShadowed, TerrainShading::Near);
        pass(near, TerrainShading::NearUnshadowed);
        pass(far, TerrainShading::Far);
    }
    // Unbinding keeps a later element buffer binding from being recorded in the last terrain's
    // vertex array.
    gl::BindVertexArray(0);
}

}  // namespace eng
