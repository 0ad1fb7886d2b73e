#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/data/Reflect.h"
#include "game/digger/ControlBindings.h"
#include "game/digger/SimpleDiggerInput.h"

/// Keys and a game controller as another source of the handles' values, for
/// players without a touch screen. The bound keys or the left stick make a
/// joystick value (x lift, y swing) that goes to the input driver exactly as
/// the joystick's does, so its level-start gate, its dead zone and the tool's
/// permissions all apply; the lever key or pad button flips the lever under
/// the same lock as a tap. Sits beside SimpleDiggerInput.
class DesktopControls : public eng::Behaviour {
    ENG_REFLECTED(DesktopControls);

public:
    void Start() override;
    void Update() override;

    /// The joystick value the keys and the pad give this frame, each axis in -1..1.
    eng::Vector2 Value() const;
    const ControlBindings& Bindings() const { return bindings; }

private:
    void ReadBindingsIfChanged();
    eng::Vector2 KeyValue() const;
    eng::Vector2 PadValue() const;
    bool LeverPressed();
    /// Tilts the joystick model as the value would, so the player sees what the keys do.
    void ShowOnJoystick(eng::Vector2 value);

    eng::Ref<SimpleDiggerInput> input;
    ControlBindings bindings;
    unsigned long long settingsGeneration = ~0ull;
    bool padTriggerHeld = false;
    bool tiltShown = false;
};
