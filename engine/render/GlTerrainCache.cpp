/*
 * Keeps one GPU copy per terrain and brings it up to date on demand. Get compares version numbers
 * with the source data: a changed layout or resolution leads to Rebuild, while edits to heights or
 * weights re-send only the changed region. Both upload methods write into whatever texture is
 * bound, so their callers bind first. GL names are not freed by GpuTerrain itself, which is why
 * entries go through Release before they are erased or reused.
 */
#include "engine/render/GlTerrainCache.h"

#include <algorithm>
#include <vector>

namespace eng {

// If the GL functions were never loaded there is nothing to call and nothing to free.
GlTerrainCache::~GlTerrainCache() {
    if (!gl::Loaded()) return;
    for (auto& [k, g] : terrains_) Release(g);
}

void GlTerrainCache::Release(GpuTerrain& g) {
    if (g.heightTex) gl::DeleteTextures(1, &g.heightTex);
    if (g.alphaTex) gl::DeleteTextures(1, &g.alphaTex);
    if (g.vao) gl::DeleteVertexArrays(1, &g.vao);
    if (g.vbo) gl::DeleteBuffers(1, &g.vbo);
    if (g.ibo) gl::DeleteBuffers(1, &g.ibo);
    // Back to defaults, which also sets layoutVersion to a value that makes Get rebuild the entry.
    g = GpuTerrain{};
}

// Drops the copies whose TerrainData no longer exists. Pointers that Get returned for those
// terrains are invalid afterwards.
void GlTerrainCache::Collect() {
    for (auto it = terrains_.begin(); it != terrains_.end();) {
        if (it->second.source.expired()) {
            Release(it->second);
            it = terrains_.erase(it);
        } else {
            ++it;
        }
    }
}

// Recomputes heights and normals of a region in the CPU copy, then sends that block. Expects the
// height texture bound and heightNormal already sized for the full resolution, as Rebuild leaves
// it.
void GlTerrainCache::UploadHeights(GpuTerrain& g, const TerrainData& d, const TerrainRegion& r, int& texels) {
    TerrainRegion clipped = TerrainRegion::Intersect(r, d.heightsRegion());
    if (clipped.empty()) return;
    // Normals next to a changed sample change too.
    TerrainRegion grown = TerrainRegion::Intersect({clipped.x - 1, clipped.y - 1, clipped.width + 2, clipped.height + 2}, d.heightsRegion());
    int res = d.heightmapResolution();
    const float* h = d.heightsData();
    Vector3 size = d.size();
    float cellX = size.x / static_cast<float>(res - 1), cellZ = size.z / static_cast<float>(res - 1);
    // Clamping lets the samples on the border ask for neighbours outside the grid without reading
    // past the array.
    auto at = [&](int x, int z) { return h[static_cast<size_t>(std::clamp(z, 0, res - 1)) * res + std::clamp(x, 0, res - 1)]; };
    for (int z = grown.y; z < grown.yMax(); ++z)
        for (int x = grown.x; x < grown.xMax(); ++x) {
            float* px = &g.heightNormal[(static_cast<size_t>(z) * res + x) * 4];
            // The slope comes from the neighbours on either side: heights 0.10 and 0.12 with
            // size.y 100 and a cell of 1 give x = -0.02 * 100 / 2 = -1, a normal leaning away from
            // the rise.
            Vector3 n((at(x - 1, z) - at(x + 1, z)) * size.y / (2.0f * cellX), 1.0f, (at(x, z - 1) - at(x, z + 1)) * size.y / (2.0f * cellZ));
            n = n.normalized();
            px[0] = at(x, z);
            px[1] = n.x;
            px[2] = n.y;
            px[3] = n.z;
        }
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The block is read straight out of the full-size copy: the row length is the whole grid's,
    // and the skips move to the block's corner. All three are reset below because they are global
    // state and UploadAlphas sends tightly packed rows.
    gl::PixelStorei(GL_UNPACK_ROW_LENGTH, res);
    gl::PixelStorei(GL_UNPACK_SKIP_PIXELS, grown.x);
    gl::PixelStorei(GL_UNPACK_SKIP_ROWS, grown.y);
    gl::TexSubImage2D(GL_TEXTURE_2D, 0, grown.x, grown.y, grown.width, grown.height, GL_RGBA, GL_FLOAT, g.heightNormal.data());
    gl::PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl::PixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    gl::PixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    texels += clipped.width * clipped.height;
}

void GlTerrainCache::UploadAlphas(const TerrainData& d, const TerrainRegion& r, int& texels) {
    TerrainRegion clipped = TerrainRegion::Intersect(r, d.alphamapsRegion());
    if (clipped.empty()) return;
    int layers = d.alphamapLayers(), res = d.alphamapResolution();
    const float* src = d.alphamapData();
    std::vector<uint8_t> block(static_cast<size_t>(clipped.width) * clipped.height * 4, 0);
    for (int row = 0; row < clipped.height; ++row)
        for (int col = 0; col < clipped.width; ++col) {
            uint8_t* px = &block[(static_cast<size_t>(row) * clipped.width + col) * 4];
            // Without weight layers the first channel gets full weight.
            if (layers == 0) {
                px[0] = 255;
                continue;
            }
            // The source holds all layers of one sample side by side, so the sample index is
            // multiplied by the layer count.
            const float* w = src + (static_cast<size_t>(clipped.y + row) * res + clipped.x + col) * layers;
            // Only four channels fit. Adding 0.5 rounds to nearest, so a weight of 0.5 is stored
            // as 128.
            for (int l = 0; l < 4 && l < layers; ++l) px[l] = static_cast<uint8_t>(std::clamp(w[l], 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexSubImage2D(GL_TEXTURE_2D, 0, clipped.x, clipped.y, clipped.width, clipped.height, GL_RGBA, GL_UNSIGNED_BYTE, block.data());
    texels += clipped.width * clipped.height;
}

// Reallocates both textures and fills them completely, measures the chunks anew and, only if
// needed, rebuilds the grid buffers.
void GlTerrainCache::Rebuild(GpuTerrain& g, const TerrainData& d, int& texels) {
    int res = d.heightmapResolution();
    if (!g.heightTex) gl::GenTextures(1, &g.heightTex);
    gl::BindTexture(GL_TEXTURE_2D, g.heightTex);
    g.heightNormal.assign(static_cast<size_t>(res) * res * 4, 0.0f);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, res, res, 0, GL_RGBA, GL_FLOAT, nullptr);
    // The vertex shader fetches exact samples and does its own blending, and GLES does not promise
    // filtering for 32-bit float textures.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    UploadHeights(g, d, d.heightsRegion(), texels);

    int ares = d.alphamapResolution();
    if (!g.alphaTex) gl::GenTextures(1, &g.alphaTex);
    gl::BindTexture(GL_TEXTURE_2D, g.alphaTex);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, ares, ares, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    UploadAlphas(d, d.alphamapsRegion(), texels);

    g.lod.Build(res, d.size().x / static_cast<float>(res - 1), d.size().z / static_cast<float>(res - 1), d.heightsData(), d.size().y);
    // The grid holds sample indices, not metres, so a new size alone keeps the buffers.
    // g.resolution still has the old value here and must not be assigned before this test.
    if (g.resolution != res || !g.vao) {
        TerrainLod::Geometry geo = g.lod.BuildGeometry();
        g.ranges = geo.ranges;
        if (!g.vao) {
            gl::GenVertexArrays(1, &g.vao);
            gl::GenBuffers(1, &g.vbo);
            gl::GenBuffers(1, &g.ibo);
        }
        gl::BindVertexArray(g.vao);
        gl::BindBuffer(GL_ARRAY_BUFFER, g.vbo);
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(geo.vertices.size() * sizeof(float)), geo.vertices.data(), GL_STATIC_DRAW);
        // The element buffer binding is stored in the vertex array, so that has to be bound first.
        gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(geo.indices.size() * sizeof(uint32_t)), geo.indices.data(), GL_STATIC_DRAW);
        gl::EnableVertexAttribArray(0);
        gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
        gl::BindVertexArray(0);
        g.indexCount = static_cast<int>(geo.indices.size());
    }
    g.resolution = res;
    g.alphaResolution = ares;
    g.layoutVersion = d.layoutVersion();
    g.heightsVersion = d.heightsVersion();
    g.alphamapsVersion = d.alphamapsVersion();
}

// Returns null only for null data. The pointer stays valid while other terrains are added, since
// map entries do not move, but not past a Collect that removes it.
const GpuTerrain* GlTerrainCache::Get(const std::shared_ptr<TerrainData>& data, int& texelsUploaded) {
    if (!data) return nullptr;
    GpuTerrain& g = terrains_[data.get()];
    // A new terrain can be allocated at the address of a destroyed one and find its entry.
    // Comparing the owner exposes that, and the old copy is released instead of being shown for
    // the new terrain.
    if (g.source.lock() != data) {
        Release(g);
        g.source = data;
    }
    const TerrainData& d = *data;
    if (g.layoutVersion != d.layoutVersion() || g.resolution != d.heightmapResolution() || g.alphaResolution != d.alphamapResolution()) {
        Rebuild(g, d, texelsUploaded);
        return &g;
    }
    if (g.heightsVersion != d.heightsVersion()) {
        // Asks for the changes since the version last uploaded, so several edits between two calls
        // go out together; the version is stored only afterwards.
        TerrainRegion changed = d.HeightsChangedSince(g.heightsVersion);
        g.lod.Update(changed, d.heightsData());
        gl::BindTexture(GL_TEXTURE_2D, g.heightTex);
        UploadHeights(g, d, changed, texelsUploaded);
        g.heightsVersion = d.heightsVersion();
    }
    // Weights have their own version, so painting layers does not re-send heights.
    if (g.alphamapsVersion != d.alphamapsVersion()) {
        gl::BindTexture(GL_TEXTURE_2D, g.alphaTex);
        UploadAlphas(d, d.AlphamapsChangedSince(g.alphamapsVersion), texelsUploaded);
        g.alphamapsVersion = d.alphamapsVersion();
    }
    return &g;
}

}  // namespace eng
