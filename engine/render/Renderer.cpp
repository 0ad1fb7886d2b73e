/*
 * Keeps a renderer's material list, which comes from one of two sources: the names in `materials`,
 * looked up lazily, or a list set from code. Once a list is set or own copies are made, the names
 * are no longer consulted. Enabling and disabling adds the renderer to and removes it from the
 * world's RenderSystem.
 */
#include "engine/render/Renderer.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

ENG_COMPONENT(eng::Renderer) {
    field("materials", &eng::Renderer::materials);
    field("castShadows", &eng::Renderer::castShadows);
    field("receiveShadows", &eng::Renderer::receiveShadows);
}

namespace eng {

Renderer::Renderer(const Renderer& o)
    : Behaviour(o), materials(o.materials), castShadows(o.castShadows), receiveShadows(o.receiveShadows) {
    // Code-set materials travel with copies; own copies stay with the original.
    if (o.explicit_) {
        // ownCopies_ stays false in the new renderer, so its own first ownMaterials() call clones
        // again.
        resolved_ = o.resolved_;
        explicit_ = true;
    }
}

const std::vector<std::shared_ptr<Material>>& Renderer::sharedMaterials() const {
    // Comparing with the names last resolved picks up later edits to `materials` without a lookup
    // on each call. A changed list is resolved again as a whole.
    if (!explicit_ && resolvedNames_ != materials) {
        resolved_.clear();
        for (auto& n : materials) resolved_.push_back(n.empty() ? Material::Default() : Material::Find(n));
        resolvedNames_ = materials;
    }
    return resolved_;
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    auto& list = sharedMaterials();
    return list.empty() || !list[0] ? Material::Default() : list[0];
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) { SetSharedMaterials({std::move(material)}); }

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> list) {
    for (auto& m : list)
        if (!m) m = Material::Default();
    resolved_ = std::move(list);
    explicit_ = true;
    // Lets the next material() call clone from the new list.
    ownCopies_ = false;
}

const std::vector<std::shared_ptr<Material>>& Renderer::ownMaterials() {
    if (!ownCopies_) {
        std::vector<std::shared_ptr<Material>> copies;
        auto& shared = sharedMaterials();
        // Guarantees at least one entry, which material() relies on when it takes element 0.
        if (shared.empty()) copies.push_back(Material::Default()->Clone());
        for (auto& m : shared) copies.push_back(m->Clone());
        resolved_ = std::move(copies);
        explicit_ = true;
        ownCopies_ = true;
    }
    return resolved_;
}

std::shared_ptr<Material> Renderer::material() { return ownMaterials()[0]; }

void Renderer::OnEnable() { World::Current().GetSystem<RenderSystem>().Add(this); }

void Renderer::OnDisable() {
    if (World* w = World::CurrentOrNull())
        if (auto* rs = w->FindSystem<RenderSystem>()) rs->Remove(this);
}

}  // namespace eng
