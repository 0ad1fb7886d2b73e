#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/BlendShape.h"

namespace eng {

/// Triangle geometry in CPU memory: vertex arrays, one index list per
/// submesh (one material each) and blend shapes. A triangle (a, b, c) faces the
/// side that Cross(b - a, c - a) points to. Shared through std::shared_ptr;
/// every change bumps version() so the renderer uploads it again.
class Mesh {
public:
    std::string name;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<Color>& colors() const { return colors_; }
    void SetVertices(std::vector<Vector3> v);
    void SetNormals(std::vector<Vector3> n);
    void SetUV(std::vector<Vector2> uv);
    /// Per-vertex colours, multiplied with the material colour (white when absent).
    void SetColors(std::vector<Color> c);

    int subMeshCount() const { return static_cast<int>(submeshes_.size()); }
    void SetSubMeshCount(int count);
    const std::vector<uint32_t>& GetTriangles(int submesh = 0) const;
    /// Indices of one submesh, three per triangle; grows the submesh list as needed.
    void SetTriangles(std::vector<uint32_t> indices, int submesh = 0);
    /// Triangle count over all submeshes.
    int triangleCount() const;

    const std::vector<BlendShape>& blendShapes() const { return blendShapes_; }
    int blendShapeCount() const { return static_cast<int>(blendShapes_.size()); }
    /// Index of the shape of that name, or -1.
    int GetBlendShapeIndex(const std::string& shapeName) const;
    /// Adds a shape; refused (logged) when its delta count does not match the vertices.
    bool AddBlendShape(BlendShape shape);

    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();
    /// Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    /// Empties everything.
    void Clear();

    /// Checks array sizes and index ranges; `error` says what is wrong.
    bool Validate(std::string& error) const;
    uint64_t version() const { return version_; }
    /// Tells the renderer the arrays changed.
    void MarkChanged() { ++version_; }

private:
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<std::vector<uint32_t>> submeshes_{1};
    std::vector<BlendShape> blendShapes_;
    Bounds bounds_;
    uint64_t version_ = 1;
};

}  // namespace eng
