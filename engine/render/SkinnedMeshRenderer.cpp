/*
 * Mixes a mesh's blend shapes by weight and keeps the result until something it was built from
 * changes. sharedMesh finds the base mesh, loading it on first need, and bakedMesh adds the
 * weighted deltas to a private copy that serves both bounds and drawing. These const getters fill
 * mutable caches, so calling them does write to the object.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshLoader.h"
#include "engine/render/MeshRenderer.h"

ENG_COMPONENT(eng::SkinnedMeshRenderer) {
    base<eng::Renderer>();
    field("meshPath", &eng::SkinnedMeshRenderer::meshPath);
    field("blendShapeWeights", &eng::SkinnedMeshRenderer::blendShapeWeights);
}

namespace eng {

std::shared_ptr<Mesh> SkinnedMeshRenderer::sharedMesh() const {
    // While mesh_ is null and the path is not empty, each call tries the load again; a changed
    // path replaces the mesh.
    if (!explicit_ && (resolvedPath_ != meshPath || (!mesh_ && !meshPath.empty()))) {
        resolvedPath_ = meshPath;
        mesh_ = meshPath.empty() ? nullptr : MeshLoader::Load(meshPath);
    }
    return mesh_;
}

void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    // From here on meshPath is no longer read, even if the mesh passed in was null.
    explicit_ = true;
}

int SkinnedMeshRenderer::blendShapeCount() const {
    auto m = sharedMesh();
    return m ? m->blendShapeCount() : 0;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (index < 0 || index >= static_cast<int>(blendShapeWeights.size())) return 0.0f;
    return blendShapeWeights[static_cast<size_t>(index)];
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || index >= blendShapeCount()) {
        Log::Error("SkinnedMeshRenderer: blend shape " + std::to_string(index) + " does not exist (the mesh has " +
                       std::to_string(blendShapeCount()) + ")",
                   this);
        return;
    }
    if (!std::isfinite(weight)) weight = 0.0f;
    // Gaps are filled with 0: setting shape 3 on an empty list makes four entries.
    if (blendShapeWeights.size() <= static_cast<size_t>(index)) blendShapeWeights.resize(static_cast<size_t>(index) + 1, 0.0f);
    blendShapeWeights[static_cast<size_t>(index)] = Mathf::Clamp(weight, 0.0f, 100.0f);
}

std::shared_ptr<Mesh> SkinnedMeshRenderer::bakedMesh() const {
    auto base = sharedMesh();
    if (!base) return nullptr;
    bool anyWeight = false;
    for (size_t i = 0; i < blendShapeWeights.size() && i < base->blendShapes().size(); ++i) anyWeight |= blendShapeWeights[i] != 0.0f;
    // With nothing to deform, the base mesh itself is handed out, so editing the result would edit
    // the shared mesh.
    if (!anyWeight) return base;
    // The cached copy holds only while base pointer, base version and all weights match those of
    // the last bake.
    if (baked_ && bakedFrom_ == base.get() && bakedVersion_ == base->version() && bakedWeights_ == blendShapeWeights) return baked_;

    std::vector<Vector3> v = base->vertices();
    std::vector<Vector3> n = base->normals();
    bool morphNormals = false;
    for (size_t s = 0; s < base->blendShapes().size() && s < blendShapeWeights.size(); ++s) {
        float w = blendShapeWeights[s] / 100.0f;
        if (w == 0.0f) continue;
        const BlendShape& shape = base->blendShapes()[s];
        for (size_t i = 0; i < v.size() && i < shape.deltaVertices.size(); ++i) v[i] += shape.deltaVertices[i] * w;
        if (!shape.deltaNormals.empty() && n.size() == v.size()) {
            morphNormals = true;
            for (size_t i = 0; i < n.size() && i < shape.deltaNormals.size(); ++i) n[i] += shape.deltaNormals[i] * w;
        }
    }
    // A weight change alone reuses the copy and rewrites its vertices, so pointers handed out
    // earlier show the new shape too.
    if (!baked_ || bakedFrom_ != base.get()) {
        baked_ = std::make_shared<Mesh>(*base);
        baked_->name = base->name + " (deformed)";
    }
    baked_->SetVertices(std::move(v));
    if (morphNormals) {
        // Adding deltas changes a normal's length, so unit length is restored.
        for (auto& x : n) x = x.normalized();
        baked_->SetNormals(std::move(n));
    } else if (base->normals().empty()) {
        baked_->RecalculateNormals();
    }
    bakedFrom_ = base.get();
    bakedVersion_ = base->version();
    bakedWeights_ = blendShapeWeights;
    return baked_;
}

Bounds SkinnedMeshRenderer::bounds() const {
    auto m = bakedMesh();
    return TransformBounds(m ? m->bounds() : Bounds(), transform()->localToWorldMatrix());
}

}  // namespace eng
