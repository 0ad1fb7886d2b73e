/*
 * Keeps one GPU copy per mesh, keyed by the mesh's address. Get checks that the entry still
 * belongs to that mesh and has Upload fill the buffers when there are none or the version differs;
 * Collect frees entries whose weak pointer has expired. The cache holds no ownership, so a copy
 * does not keep its mesh alive. The calls need a current GL context.
 */
#include "engine/render/GlMeshCache.h"

#include <map>
#include <tuple>

namespace eng {

GlMeshCache::~GlMeshCache() {
    if (!gl::Loaded()) return;
    for (auto& [k, g] : meshes_) Release(g);
}

void GlMeshCache::Release(GpuMesh& g) {
    if (g.vao) gl::DeleteVertexArrays(1, &g.vao);
    if (g.vbo) gl::DeleteBuffers(1, &g.vbo);
    if (g.ibo) gl::DeleteBuffers(1, &g.ibo);
    g.vao = g.vbo = g.ibo = 0;
}

const GpuMesh* GlMeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh || mesh->vertices().empty()) return nullptr;
    // References to unordered_map elements survive rehashing, so pointers from earlier calls stay
    // usable while other meshes are added, until Collect erases the entry.
    GpuMesh& g = meshes_[mesh.get()];
    // A fresh entry takes this path too: its empty weak pointer locks to null, and Release skips
    // names that are zero.
    if (g.source.lock() != mesh) {
        // The address was reused by a different mesh.
        Release(g);
        g = GpuMesh{};
        g.source = mesh;
    }
    if (g.vao == 0 || g.version != mesh->version()) Upload(g, *mesh);
    return &g;
}

void GlMeshCache::Collect() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            Release(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlMeshCache::Upload(GpuMesh& g, const Mesh& m) {
    const auto& v = m.vertices();
    std::vector<Vector3> normals = m.normals();
    if (normals.size() != v.size()) {
        Mesh copy = m;
        copy.RecalculateNormals();
        normals = copy.normals();
    }
    // Normals averaged over vertices at the same place, so that outlines pushed
    // along them stay closed at hard edges.
    std::vector<Vector3> smooth(v.size());
    {
        std::map<std::tuple<float, float, float>, Vector3> sums;
        // Positions must match exactly to share a sum. A cube corner with normals along x, y and z
        // sums to (1,1,1), about 0.577 per axis once normalized.
        for (size_t i = 0; i < v.size(); ++i) sums[{v[i].x, v[i].y, v[i].z}] += normals[i];
        for (size_t i = 0; i < v.size(); ++i) smooth[i] = sums[{v[i].x, v[i].y, v[i].z}].normalized();
    }
    const auto& uv = m.uv();
    const auto& col = m.colors();
    constexpr int kFloats = 15;
    std::vector<float> data(v.size() * kFloats);
    for (size_t i = 0; i < v.size(); ++i) {
        float* d = &data[i * kFloats];
        d[0] = v[i].x, d[1] = v[i].y, d[2] = v[i].z;
        d[3] = normals[i].x, d[4] = normals[i].y, d[5] = normals[i].z;
        d[6] = i < uv.size() ? uv[i].x : 0, d[7] = i < uv.size() ? uv[i].y : 0;
        Color c = i < col.size() ? col[i] : Color::white();
        d[8] = c.r, d[9] = c.g, d[10] = c.b, d[11] = c.a;
        d[12] = smooth[i].x, d[13] = smooth[i].y, d[14] = smooth[i].z;
    }
    std::vector<uint32_t> indices;
    g.submeshes.clear();
    g.triangles = 0;
    for (int s = 0; s < m.subMeshCount(); ++s) {
        const auto& t = m.GetTriangles(s);
        // Offsets count indices, not bytes: submeshes of 6 and 3 indices give {0,6} and {6,3}.
        g.submeshes.push_back({static_cast<uint32_t>(indices.size()), static_cast<uint32_t>(t.size())});
        // An index past the last vertex becomes 0, so the GPU does not read outside the vertex
        // buffer.
        for (uint32_t idx : t) indices.push_back(idx < v.size() ? idx : 0);
        g.triangles += static_cast<int>(t.size() / 3);
    }
    if (!g.vao) {
        gl::GenVertexArrays(1, &g.vao);
        gl::GenBuffers(1, &g.vbo);
        gl::GenBuffers(1, &g.ibo);
    }
    // The vertex array must be bound first, because it records the index buffer binding and the
    // attribute layout set below.
    gl::BindVertexArray(g.vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, g.vbo);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = kFloats * sizeof(float);
    auto attrib = [&](GLuint loc, int n, int offset) {
        gl::EnableVertexAttribArray(loc);
        gl::VertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(static_cast<uintptr_t>(offset * sizeof(float))));
    };
    attrib(kPosition, 3, 0);
    attrib(kNormal, 3, 3);
    attrib(kUV, 2, 6);
    attrib(kColor, 4, 8);
    attrib(kSmoothNormal, 3, 12);
    // A matrix takes four vec4 locations, 4 to 7, each advancing once per instance. Their pointers
    // are set at draw time by GlRenderer::BindInstances.
    for (GLuint i = 0; i < 4; ++i) {
        gl::EnableVertexAttribArray(kInstance + i);
        gl::VertexAttribDivisor(kInstance + i, 1);
    }
    gl::BindVertexArray(0);
    g.version = m.version();
}

}  // namespace eng
