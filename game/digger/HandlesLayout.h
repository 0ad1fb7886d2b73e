#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/data/Reflect.h"

/// Left-handed play: swaps the places of the lever and joystick consoles
/// when "controls.leftHanded" is set, and puts them back when it is cleared.
/// The handles keep working as before; only where they stand changes.
class HandlesLayout : public eng::Behaviour {
    ENG_REFLECTED(HandlesLayout);

public:
    /// Empty: the children named "LeverConsole" and "JoystickConsole".
    eng::Ref<eng::Transform> leverConsole;
    eng::Ref<eng::Transform> joystickConsole;

    void Start() override;
    void Update() override;

    bool swapped() const { return isSwapped; }
    /// Places the consoles for the given hand.
    void Apply(bool leftHanded);

private:
    eng::Vector3 leverHome;
    eng::Vector3 joystickHome;
    bool isSwapped = false;
    bool ready = false;
    unsigned long long seenSettings = ~0ull;
};
