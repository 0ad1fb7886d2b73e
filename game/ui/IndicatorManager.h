#pragma once
#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"

/// The six hints on the rig (two on the lever, four on the joystick), of which
/// one, all or none is shown.
class IndicatorManager : public eng::Behaviour {
    ENG_REFLECTED(IndicatorManager);

public:
    enum class SelectedIndicator : int32_t {
        None = 0,
        LeverUp = 1,
        LeverDown = 2,
        JoystickUp = 3,
        JoystickDown = 4,
        JoystickLeft = 5,
        JoystickRight = 6,
        All = 7,
    };

    eng::Ref<eng::GameObject> leverUp;
    eng::Ref<eng::GameObject> leverDown;
    eng::Ref<eng::GameObject> joystickUp;
    eng::Ref<eng::GameObject> joystickDown;
    eng::Ref<eng::GameObject> joystickLeft;
    eng::Ref<eng::GameObject> joystickRight;

    /// Hides every hint.
    void Start() override;
    /// Hides every hint, then shows the chosen one (None: nothing, All: all six).
    /// Throws eng::ArgumentOutOfRangeException naming "selectedIndicator" for other values.
    void SetActiveIndicator(SelectedIndicator selectedIndicator);

private:
    std::array<eng::GameObject*, 6> Hints() const;
    void HideAll();
};
