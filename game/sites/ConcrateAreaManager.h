#pragma once
#include "engine/core/Component.h"
#include "engine/data/Reflect.h"

/// The concrete form of a pouring stage: measures how full it is.
class ConcrateAreaManager : public eng::Behaviour {
    ENG_REFLECTED(ConcrateAreaManager);

public:
    /// Arms the site and connects it to the shared bar.
    void Setup();
    /// Disarms it.
    void Realese();
    bool isSetupValue() const { return isSetup; }

private:
    bool isSetup = false;
};
