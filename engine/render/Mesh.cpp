/*
 * Stores triangle geometry and derives bounds and normals from it. The setters replace whole
 * arrays and raise the version, by which users can tell that their copy is out of date. Arrays may
 * disagree in length while a mesh is being built, since the setters do not compare them; Validate
 * checks that afterwards.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"

namespace eng {

void Mesh::SetVertices(std::vector<Vector3> v) {
    vertices_ = std::move(v);
    // Bounds follow the positions automatically here; the other arrays are left as they are.
    RecalculateBounds();
    MarkChanged();
}
void Mesh::SetNormals(std::vector<Vector3> n) {
    normals_ = std::move(n);
    MarkChanged();
}
void Mesh::SetUV(std::vector<Vector2> uv) {
    uv_ = std::move(uv);
    MarkChanged();
}
void Mesh::SetColors(std::vector<Color> c) {
    colors_ = std::move(c);
    MarkChanged();
}

void Mesh::SetSubMeshCount(int count) {
    // At least one submesh remains, so 0 or a negative count gives 1. Shrinking discards the index
    // lists at the end.
    submeshes_.resize(static_cast<size_t>(count < 1 ? 1 : count));
    MarkChanged();
}

const std::vector<uint32_t>& Mesh::GetTriangles(int submesh) const {
    // Static, so that a reference to it stays valid after a bad index.
    static const std::vector<uint32_t> empty;
    if (submesh < 0 || submesh >= subMeshCount()) return empty;
    return submeshes_[static_cast<size_t>(submesh)];
}

void Mesh::SetTriangles(std::vector<uint32_t> indices, int submesh) {
    if (submesh < 0) return;
    // Any submeshes skipped over start empty: setting submesh 3 on a new mesh leaves 0 to 2
    // without triangles.
    if (submesh >= subMeshCount()) submeshes_.resize(static_cast<size_t>(submesh) + 1);
    submeshes_[static_cast<size_t>(submesh)] = std::move(indices);
    MarkChanged();
}

int Mesh::triangleCount() const {
    size_t n = 0;
    // Divides per submesh, so leftover indices in one do not combine with those of another.
    for (auto& s : submeshes_) n += s.size() / 3;
    return static_cast<int>(n);
}

int Mesh::GetBlendShapeIndex(const std::string& shapeName) const {
    for (size_t i = 0; i < blendShapes_.size(); ++i)
        if (blendShapes_[i].name == shapeName) return static_cast<int>(i);
    return -1;
}

bool Mesh::AddBlendShape(BlendShape shape) {
    // Shapes are measured against the current vertices, so SetVertices has to come first. Normal
    // offsets are optional, but if given there must be one per vertex.
    if (shape.deltaVertices.size() != vertices_.size() || (!shape.deltaNormals.empty() && shape.deltaNormals.size() != vertices_.size())) {
        Log::Error("Mesh " + name + ": blend shape '" + shape.name + "' has " + std::to_string(shape.deltaVertices.size()) +
                   " offsets for " + std::to_string(vertices_.size()) + " vertices; not added");
        return false;
    }
    blendShapes_.push_back(std::move(shape));
    MarkChanged();
    return true;
}

// Does not raise the version itself; SetVertices does so after calling it.
void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starts from a real vertex rather than zero, which would pull the origin into the box.
    Vector3 mn = vertices_[0], mx = vertices_[0];
    for (auto& v : vertices_) {
        mn = Vector3::Min(mn, v);
        mx = Vector3::Max(mx, v);
    }
    bounds_.SetMinMax(mn, mx);
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(vertices_.size());
    for (auto& sub : submeshes_)
        for (size_t i = 0; i + 2 < sub.size(); i += 3) {
            uint32_t a = sub[i], b = sub[i + 1], c = sub[i + 2];
            // A triangle that points past the vertices is skipped, so this can run on a mesh that
            // has not been validated.
            if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) continue;
            // Left unnormalized on purpose: its length is twice the triangle's area, which gives
            // larger faces more weight. For (0,0,0), (2,0,0), (0,2,0) it is (0,0,4), and the area
            // is 2.
            Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            n[a] += face;
            n[b] += face;
            n[c] += face;
        }
    // Vertices with no triangles, or whose faces cancel out, have no direction to normalize and
    // get the up vector.
    for (auto& v : n) v = v.sqrMagnitude() > 0 ? v.normalized() : Vector3::up();
    normals_ = std::move(n);
    MarkChanged();
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    // Keeps one empty submesh, as in a new mesh.
    submeshes_.assign(1, {});
    blendShapes_.clear();
    bounds_ = Bounds();
    MarkChanged();
}

bool Mesh::Validate(std::string& error) const {
    size_t n = vertices_.size();
    auto sized = [&](size_t count, const char* what) {
        // An empty array means the attribute is absent, which is allowed.
        if (count == 0 || count == n) return true;
        error = std::string(what) + " has " + std::to_string(count) + " entries for " + std::to_string(n) + " vertices";
        return false;
    };
    if (!sized(normals_.size(), "normals") || !sized(uv_.size(), "uv") || !sized(colors_.size(), "colors")) return false;
    for (size_t s = 0; s < submeshes_.size(); ++s) {
        const auto& sub = submeshes_[s];
        if (sub.size() % 3 != 0) {
            error = "submesh " + std::to_string(s) + " has " + std::to_string(sub.size()) + " indices (not a multiple of 3)";
            return false;
        }
        // Indices must be below `n`; with no vertices, any index at all fails.
        for (size_t i = 0; i < sub.size(); ++i)
            if (sub[i] >= n) {
                error = "submesh " + std::to_string(s) + " index " + std::to_string(i) + " is " + std::to_string(sub[i]) + ", past the last vertex " +
                        std::to_string(n == 0 ? 0 : n - 1);
                return false;
            }
    }
    // One NaN or infinite position is enough to refuse the mesh.
    for (auto& v : vertices_)
        if (!v.IsFinite()) {
            error = "a vertex position is not a finite number";
            return false;
        }
    return true;
}

}  // namespace eng
