#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/data/Reflect.h"

namespace eng {

/// Draws glowing outlines around every enabled Outline while it is enabled.
/// When several effects are enabled the earliest enabled one sets the look.
class OutlineEffect : public Behaviour {
    ENG_REFLECTED(OutlineEffect);

public:
    Color lineColor0{1.0f, 0.85f, 0.2f, 1};
    Color lineColor1{1.0f, 0.35f, 0.2f, 1};
    Color lineColor2{0.2f, 0.9f, 1.0f, 1};
    float lineThickness = 3.0f;  ///< pixels

    /// The palette colour for an outline slot (clamped to 0..2).
    Color ColorForSlot(int slot) const { return slot <= 0 ? lineColor0 : (slot == 1 ? lineColor1 : lineColor2); }

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
