#pragma once
#include "engine/core/Component.h"
#include "engine/data/Reflect.h"

namespace eng {

/// Outlines the renderers of its object while an OutlineEffect is enabled,
/// in the effect's colour number `color` (0, 1 or 2).
class Outline : public Behaviour {
    ENG_REFLECTED(Outline);

public:
    int color = 0;

    /// The colour slot actually used: `color` limited to 0..2.
    int slot() const { return color < 0 ? 0 : (color > 2 ? 2 : color); }

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
