#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/data/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace eng {

/// Base of the components that draw a mesh with materials: one material per
/// submesh, by name in data files (`materials`), shared with every renderer
/// naming the same material.
class Renderer : public Behaviour {
    ENG_REFLECTED(Renderer);

public:
    /// Material names, one per submesh; an empty list draws with the default material.
    std::vector<std::string> materials;
    bool castShadows = true;
    bool receiveShadows = true;

    /// The shared materials (resolved from `materials` on first use).
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const;
    /// The first shared material (the default material when there is none).
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> list);
    /// This renderer's own copy of its first material, made on first call:
    /// changing it leaves other renderers alone.
    std::shared_ptr<Material> material();
    /// Own copies of every material (made on first call).
    const std::vector<std::shared_ptr<Material>>& ownMaterials();

    /// World-space bounds of what it draws.
    virtual Bounds bounds() const = 0;
    /// The mesh it draws this frame (blend shapes applied), or null.
    virtual std::shared_ptr<Mesh> drawnMesh() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Renderer() = default;
    Renderer(const Renderer& o);

private:
    mutable std::vector<std::shared_ptr<Material>> resolved_;
    mutable std::vector<std::string> resolvedNames_;
    mutable bool explicit_ = false;
    bool ownCopies_ = false;
};

}  // namespace eng
