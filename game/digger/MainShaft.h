#pragma once
#include "engine/core/Component.h"
#include "engine/data/Reflect.h"

/// The swinging base of the digger's arm: turns about its local z axis.
class MainShaft : public eng::Behaviour {
    ENG_REFLECTED(MainShaft);

public:
    /// Swings at `value` degrees per second for this frame, without a limit.
    void SetRotation(float value);
};
