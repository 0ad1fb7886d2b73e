/*
 * Resolves which mesh an object shows. sharedMesh() prefers a mesh set from code, then the
 * built-in shape, then the file, and caches the result in mesh_. SetSharedMesh() and mesh() both
 * set explicit_, after which changes to primitive or meshPath no longer have an effect.
 */
#include "engine/render/MeshFilter.h"

#include "engine/render/MeshLoader.h"
#include "engine/render/Primitives.h"

ENG_ENUM(eng::PrimitiveType) {
    value("None", eng::PrimitiveType::None);
    value("Box", eng::PrimitiveType::Box);
    value("Sphere", eng::PrimitiveType::Sphere);
    value("Cylinder", eng::PrimitiveType::Cylinder);
    value("Capsule", eng::PrimitiveType::Capsule);
    value("Cone", eng::PrimitiveType::Cone);
    value("Plane", eng::PrimitiveType::Plane);
    value("Quad", eng::PrimitiveType::Quad);
}

ENG_COMPONENT(eng::MeshFilter) {
    field("primitive", &eng::MeshFilter::primitive);
    field("meshPath", &eng::MeshFilter::meshPath);
}

namespace eng {

std::shared_ptr<Mesh> MeshFilter::sharedMesh() const {
    if (explicit_) return mesh_;
    // Compares against the values last resolved, so editing either field takes effect on the next
    // call. A null mesh_ is resolved again each time.
    if (!mesh_ || resolvedPrimitive_ != primitive || resolvedPath_ != meshPath) {
        resolvedPrimitive_ = primitive;
        resolvedPath_ = meshPath;
        if (primitive != PrimitiveType::None) mesh_ = Primitives::Get(primitive);
        else if (!meshPath.empty()) mesh_ = MeshLoader::Load(meshPath);
        else mesh_ = nullptr;
    }
    return mesh_;
}

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    explicit_ = true;
    own_ = false;
}

std::shared_ptr<Mesh> MeshFilter::mesh() {
    if (!own_) {
        auto shared = sharedMesh();
        // Copies so that edits do not reach other users of the shared mesh; with no mesh, the
        // caller gets an empty one to fill.
        mesh_ = shared ? std::make_shared<Mesh>(*shared) : std::make_shared<Mesh>();
        explicit_ = true;
        own_ = true;
    }
    return mesh_;
}

}  // namespace eng
