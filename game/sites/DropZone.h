#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"

class HandDefault;

/// Marks where the scoop should be emptied during a scooping stage.
class DropZone : public eng::Behaviour {
    ENG_REFLECTED(DropZone);

public:
    /// Starts guiding the player with `scoop` in hand.
    void Setup(HandDefault* scoop);
    /// Stops guiding.
    void Realese();
    bool isSetupValue() const { return isSetup; }

private:
    eng::Ref<HandDefault> scoop;
    bool isSetup = false;
};
