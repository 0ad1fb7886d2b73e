#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/GlFunctions.h"
#include "engine/render/Mesh.h"

namespace eng {

/// A mesh uploaded to the GPU: interleaved vertices (position, normal, uv,
/// colour, smoothed normal for outlines) and one index range per submesh.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    struct Range {
        uint32_t offset, count;
    };
    std::vector<Range> submeshes;
    uint64_t version = 0;
    std::weak_ptr<Mesh> source;
    int triangles = 0;
};

/// Uploads meshes on first use and again when their version changes; forgets
/// meshes that no longer exist.
class GlMeshCache {
public:
    ~GlMeshCache();
    /// The GPU copy of a mesh (uploading it if needed); null for an empty mesh.
    const GpuMesh* Get(const std::shared_ptr<Mesh>& mesh);
    /// Drops copies whose meshes are gone.
    void Collect();
    int size() const { return static_cast<int>(meshes_.size()); }

    /// Vertex attribute locations shared by the shaders.
    static constexpr GLuint kPosition = 0, kNormal = 1, kUV = 2, kColor = 3, kInstance = 4, kSmoothNormal = 8;

private:
    void Upload(GpuMesh& g, const Mesh& m);
    static void Release(GpuMesh& g);
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
};

}  // namespace eng
