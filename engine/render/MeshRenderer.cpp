/*
 * Takes the mesh from the MeshFilter on the same object at each call, and derives the world bounds
 * from it and the object's transform.
 */
#include "engine/render/MeshRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"

ENG_COMPONENT(eng::MeshRenderer) { base<eng::Renderer>(); }

namespace eng {

// Absolute matrix entries give the largest reach per axis: extents of 0.5 turned 45 degrees about
// y become about 0.707 in x and z.
Bounds TransformBounds(const Bounds& local, const Matrix4x4& m) {
    Vector3 c = m.MultiplyPoint3x4(local.center);
    Vector3 e;
    for (int r = 0; r < 3; ++r)
        e[r] = std::fabs(m(r, 0)) * local.extents.x + std::fabs(m(r, 1)) * local.extents.y + std::fabs(m(r, 2)) * local.extents.z;
    Bounds b;
    b.center = c;
    b.extents = e;
    return b;
}

std::shared_ptr<Mesh> MeshRenderer::drawnMesh() const {
    auto* filter = GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    auto mesh = drawnMesh();
    Bounds local = mesh ? mesh->bounds() : Bounds();
    return TransformBounds(local, transform()->localToWorldMatrix());
}

}  // namespace eng
