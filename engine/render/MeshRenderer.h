#pragma once
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace eng {

/// Draws the mesh of the MeshFilter on the same object.
class MeshRenderer : public Renderer {
    ENG_REFLECTED(MeshRenderer);

public:
    /// The mesh it draws (from the MeshFilter), or null.
    std::shared_ptr<Mesh> drawnMesh() const override;
    Bounds bounds() const override;
};

/// World-space box around a local box under a transform matrix.
Bounds TransformBounds(const Bounds& local, const Matrix4x4& m);

}  // namespace eng
