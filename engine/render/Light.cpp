/*
 * Gives the light's type names and fields to the reflection system, and keeps enabled lights
 * listed with the RenderSystem.
 */
#include "engine/render/Light.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

ENG_ENUM(eng::LightType) {
    value("Directional", eng::LightType::Directional);
    value("Point", eng::LightType::Point);
    value("Spot", eng::LightType::Spot);
}

ENG_COMPONENT(eng::Light) {
    field("type", &eng::Light::type);
    field("color", &eng::Light::color);
    field("intensity", &eng::Light::intensity);
    field("range", &eng::Light::range);
    field("spotAngle", &eng::Light::spotAngle);
    field("shadows", &eng::Light::shadows);
}

namespace eng {

void Light::OnEnable() { World::Current().GetSystem<RenderSystem>().Add(this); }
void Light::OnDisable() {
    // The world or its render system may already be gone when a light is disabled; then there is
    // no list to leave.
    if (World* w = World::CurrentOrNull())
        if (auto* rs = w->FindSystem<RenderSystem>()) rs->Remove(this);
}

}  // namespace eng
