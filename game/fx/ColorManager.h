#pragma once
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/data/Reflect.h"

/// Gives shared materials their designer-chosen colours when the scene
/// starts, so every renderer using a material shows the new colour.
class ColorManager : public eng::Behaviour {
    ENG_REFLECTED(ColorManager);

public:
    /// Names of the shared materials to recolour.
    std::vector<std::string> materials;
    /// Colour i goes to material i.
    std::vector<eng::Color> colors;

    void Awake() override;
};
