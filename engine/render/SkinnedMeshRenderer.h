#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/PrimitiveType.h"
#include "engine/render/Renderer.h"

namespace eng {

/// Draws a deformable mesh: its blend shapes are mixed by weights from 0 to
/// 100 (a rubber boot bending, a pourer pulsing). The mesh is its own
/// (`meshPath` or code), not a MeshFilter's.
class SkinnedMeshRenderer : public Renderer {
    ENG_REFLECTED(SkinnedMeshRenderer);

public:
    std::string meshPath;  ///< content name of the mesh file
    /// Designer-set starting weights, one per blend shape (missing ones are 0).
    std::vector<float> blendShapeWeights;

    std::shared_ptr<Mesh> sharedMesh() const;
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);

    /// Weight of shape `index`; 0 for an index the mesh does not have.
    float GetBlendShapeWeight(int index) const;
    /// Sets a weight, clamped to [0, 100]; an index the mesh does not have is logged and ignored.
    void SetBlendShapeWeight(int index, float weight);
    int blendShapeCount() const;

    /// The mesh with the current weights applied (rebuilt when a weight changed).
    std::shared_ptr<Mesh> bakedMesh() const;
    Bounds bounds() const override;
    std::shared_ptr<Mesh> drawnMesh() const override { return bakedMesh(); }

private:
    mutable std::shared_ptr<Mesh> mesh_;
    mutable std::string resolvedPath_;
    bool explicit_ = false;
    mutable std::shared_ptr<Mesh> baked_;
    mutable std::vector<float> bakedWeights_;
    mutable uint64_t bakedVersion_ = 0;
    mutable const Mesh* bakedFrom_ = nullptr;
};

}  // namespace eng
