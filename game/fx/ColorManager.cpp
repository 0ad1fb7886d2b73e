/*
 * Pairs the two lists by index once, in Awake, and writes each colour into the material found by
 * name, skipping names that resolve to the placeholder.
 */
#include "game/fx/ColorManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Material.h"

ENG_COMPONENT(ColorManager) {
    field("materials", &ColorManager::materials);
    field("colors", &ColorManager::colors);
}

void ColorManager::Awake() {
    if (colors.size() < materials.size())
        eng::Log::Error("ColorManager on " + name() + ": " + std::to_string(materials.size()) + " materials but only " +
                            std::to_string(colors.size()) + " colours; the rest keep their colour",
                        this);
    // The shorter list bounds the loop: five materials with three colours recolour 0 to 2, while
    // surplus colours are ignored without a log.
    size_t n = std::min(materials.size(), colors.size());
    for (size_t i = 0; i < n; ++i) {
        auto material = eng::Material::Find(materials[i]);
        // An unknown name yields the shared stand-in, which must stay magenta.
        if (material == eng::Material::Placeholder()) continue;
        material->color = colors[i];
    }
}
