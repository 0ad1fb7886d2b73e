#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "game/digger/Digger.h"
#include "game/digger/SimpleDiggerInput.h"
#include "game/ui/IndicatorManager.h"

/// A step-by-step control lesson: watches the lever and the hand's lift and
/// lights the hint for the next thing to do.
class TutorialHandler : public eng::Behaviour {
    ENG_REFLECTED(TutorialHandler);

public:
    enum class State : int32_t {
        None = 0,
        LeverUp = 1,
        LeverUp2 = 2,
        LeverDown = 3,
        JoystickDown = 4,
        JoystickDown2 = 5,
        JoystickLeft = 6,
        JoystickUp = 7,
    };

    /// The lesson's checks run only while true; it stays set after the lesson.
    bool IsActive = false;

    void Start() override;
    void Update() override;

    /// Starts the lesson at its first step.
    void SetActive();
    /// Shows the hint for `state`; throws eng::ArgumentOutOfRangeException naming "state" for other values.
    void SwitchState(State state);

    State CurrentState() const { return currentState; }

private:
    /// Moves to `next` when `condition` holds in state `from`.
    void Advance(bool condition, State from, State next);

    eng::Ref<IndicatorManager> indicatorManager;
    eng::Ref<SimpleDiggerInput> simpleDiggerInput;
    eng::Ref<Digger> digger;
    State currentState = State::None;
};
