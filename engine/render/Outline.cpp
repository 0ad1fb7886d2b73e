/*
 * Registers the outline with the world's RenderSystem while enabled; removal tolerates a world or
 * system that is already gone.
 */
#include "engine/render/Outline.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

ENG_COMPONENT(eng::Outline) { field("color", &eng::Outline::color); }

namespace eng {

void Outline::OnEnable() { World::Current().GetSystem<RenderSystem>().Add(this); }
void Outline::OnDisable() {
    if (World* w = World::CurrentOrNull())
        if (auto* rs = w->FindSystem<RenderSystem>()) rs->Remove(this);
}

}  // namespace eng
