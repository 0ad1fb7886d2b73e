#pragma once
#include "engine/core/Component.h"
#include "engine/data/Reflect.h"

/// The carryable objects of a magnet or crane stage and their target places.
class MovableObjectHandler : public eng::Behaviour {
    ENG_REFLECTED(MovableObjectHandler);

public:
    /// Arms the objects stage.
    void Setup();
    /// Disarms it.
    void Realese();
    bool isSetupValue() const { return isSetup; }

private:
    bool isSetup = false;
};
