/*
 * Exposes the outline look as data fields and keeps the effect registered with the RenderSystem
 * while enabled. OnDisable() looks the system up without requiring it, as the world may be gone.
 */
#include "engine/render/OutlineEffect.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

ENG_COMPONENT(eng::OutlineEffect) {
    field("lineColor0", &eng::OutlineEffect::lineColor0);
    field("lineColor1", &eng::OutlineEffect::lineColor1);
    field("lineColor2", &eng::OutlineEffect::lineColor2);
    field("lineThickness", &eng::OutlineEffect::lineThickness);
}

namespace eng {

void OutlineEffect::OnEnable() { World::Current().GetSystem<RenderSystem>().Add(this); }
void OutlineEffect::OnDisable() {
    if (World* w = World::CurrentOrNull())
        if (auto* rs = w->FindSystem<RenderSystem>()) rs->Remove(this);
}

}  // namespace eng
