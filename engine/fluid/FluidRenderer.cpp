/*
 * Turns a FluidSolver's particle positions into data the renderer can draw. LateUpdate calls
 * Rebuild only when a render backend exists. Rebuild looks for a solver on this object first and
 * then in the scene, and feeds one of two outputs: a FluidSplats component if there is one,
 * otherwise a mesh with one small ball per particle. The simulation is only read here; the mesh
 * object is kept between frames while its contents are replaced.
 */
#include "engine/fluid/FluidRenderer.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fluid/FluidSolver.h"
#include "engine/render/FluidSplats.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderSystem.h"

ENG_COMPONENT(eng::FluidRenderer) { field("blobScale", &eng::FluidRenderer::blobScale); }

namespace eng {

namespace {

// A unit icosahedron: twelve vertices with their normals along the radius read
// as a sphere under smooth shading at the size of a particle.
struct Blob {
    // Unit vectors from the centre, so each serves both as a corner offset and as the normal
    // there.
    std::vector<Vector3> points;
    std::vector<uint32_t> triangles;
    Blob() {
        const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
        const Vector3 p[12] = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                               {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
        for (Vector3 v : p) points.push_back(v.normalized());
        // Wound so that Cross(b - a, c - a) points outward.
        const uint32_t f[60] = {0, 5, 11, 0, 1, 5, 0, 7, 1, 0, 10, 7, 0, 11, 10, 1, 9, 5, 5, 4, 11, 11, 2, 10, 10, 6, 7, 7, 8, 1,
                                3, 4, 9, 3, 2, 4, 3, 6, 2, 3, 8, 6, 3, 9, 8, 4, 5, 9, 2, 11, 4, 6, 10, 2, 8, 7, 6, 9, 1, 8};
        triangles.assign(f, f + 60);
        // Make every face point away from the centre whatever the table's winding.
        for (size_t i = 0; i < triangles.size(); i += 3) {
            Vector3 a = points[triangles[i]], b = points[triangles[i + 1]], c = points[triangles[i + 2]];
            // The solid is centred on the origin, so a + b + c points outward through the face. A
            // negative dot product means the winding faces inward, and swapping two corners
            // reverses it.
            if (Vector3::Dot(Vector3::Cross(b - a, c - a), a + b + c) < 0) std::swap(triangles[i + 1], triangles[i + 2]);
        }
    }
};

}  // namespace

void FluidRenderer::LateUpdate() {
    World* world = World::CurrentOrNull();
    if (!world || !world->GetSystem<RenderSystem>().hasBackend()) return;
    Rebuild();
}

void FluidRenderer::Rebuild() {
    static const Blob blob;
    auto* solver = GetComponent<FluidSolver>();
    if (!solver) solver = FindObjectOfType<FluidSolver>();
    if (!solver) return;
    // Splats win over the mesh and get the positions in world space; only the mesh path below
    // converts them to this object's frame.
    if (auto* splats = GetComponent<FluidSplats>()) {
        // The smooth surface: sphere splats a little larger than the particles, so neighbours overlap.
        splats->points = solver->simulation().positions();
        splats->radius = blobScale * solver->simulation().material().particleRadius;
        splats->color = solver->simulation().material().color;
        return;
    }
    auto* filter = GetComponent<MeshFilter>();
    if (!filter) return;
    // Made on first use and then refilled, so the filter is handed the mesh only once.
    if (!mesh_) {
        mesh_ = std::make_shared<Mesh>();
        mesh_->name = "Fluid";
        filter->SetSharedMesh(mesh_);
    }
    const FluidSimulation& sim = solver->simulation();
    const float size = blobScale * sim.material().particleRadius;
    const int n = sim.count();
    std::vector<Vector3> vertices, normals;
    std::vector<uint32_t> triangles;
    vertices.reserve(static_cast<size_t>(n) * blob.points.size());
    normals.reserve(vertices.capacity());
    triangles.reserve(static_cast<size_t>(n) * blob.triangles.size());
    Transform* t = transform();
    const Matrix4x4 toLocal = t->worldToLocalMatrix();
    for (int i = 0; i < n; ++i) {
        Vector3 c = toLocal.MultiplyPoint3x4(sim.positions()[i]);
        // Each ball adds 12 vertices, so the third particle's indices start at 24.
        uint32_t base = static_cast<uint32_t>(vertices.size());
        for (Vector3 p : blob.points) {
            vertices.push_back(c + p * size);
            normals.push_back(p);
        }
        for (uint32_t k : blob.triangles) triangles.push_back(base + k);
    }
    // With no particles the new lists are empty, and clearing removes the fluid drawn before.
    mesh_->Clear();
    mesh_->SetVertices(std::move(vertices));
    mesh_->SetNormals(std::move(normals));
    mesh_->SetTriangles(std::move(triangles));
    mesh_->RecalculateBounds();
    mesh_->MarkChanged();
}

}  // namespace eng
