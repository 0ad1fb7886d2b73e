#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/data/Reflect.h"

namespace eng {

class FluidSolver;
class Mesh;

/// Draws a solver's particles as one surface. With a FluidSplats on this
/// object the particles become its sphere splats, which the renderer merges
/// into one smooth, lit liquid surface. Without one, every particle becomes a
/// blob mesh a little larger than the particle in the MeshFilter on this
/// object (drawn by its MeshRenderer and material). Rebuilt each frame only
/// when something draws; headless runs skip it.
class FluidRenderer : public Behaviour {
    ENG_REFLECTED(FluidRenderer);

public:
    /// Blob radius in particle radii; above about 1.5 neighbours merge.
    float blobScale = 1.7f;

    void LateUpdate() override;
    /// Rebuilds the mesh from the solver now (LateUpdate does it when a backend draws).
    void Rebuild();

private:
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace eng
