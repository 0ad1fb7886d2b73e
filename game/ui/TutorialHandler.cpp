/*
 * Leads the player through a fixed lesson: lever on, hand down, lever off, hand up, lever on, hand
 * down, done. SetActive enters the first state, Update polls the lever and the lift, and Advance
 * moves currentState on and has SwitchState light the matching hint. SwitchState alone changes
 * only the hint, not the state.
 */
#include "game/ui/TutorialHandler.h"

#include <string>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using Indicator = IndicatorManager::SelectedIndicator;

ENG_ENUM(TutorialHandler::State) {
    value("None", TutorialHandler::State::None);
    value("LeverUp", TutorialHandler::State::LeverUp);
    value("LeverUp2", TutorialHandler::State::LeverUp2);
    value("LeverDown", TutorialHandler::State::LeverDown);
    value("JoystickDown", TutorialHandler::State::JoystickDown);
    value("JoystickDown2", TutorialHandler::State::JoystickDown2);
    value("JoystickLeft", TutorialHandler::State::JoystickLeft);
    value("JoystickUp", TutorialHandler::State::JoystickUp);
}

ENG_COMPONENT(TutorialHandler) { field("IsActive", &TutorialHandler::IsActive); }

namespace {
// The hand all but at its minimum lift limit, and back near its maximum.
constexpr float kLowered = 0.98f;
// The wide gap between the two limits makes the player really move the hand: having passed 0.98,
// the lift must fall below 0.3 before the raising step counts.
constexpr float kRaised = 0.3f;
}  // namespace

void TutorialHandler::Start() {
    digger = eng::FindObjectOfType<Digger>();
    if (digger) {
        indicatorManager = digger->IndicatorManager();
        simpleDiggerInput = digger->GetComponent<SimpleDiggerInput>();
    } else {
        eng::Log::Error("TutorialHandler " + name() + ": no Digger in the scene", this);
    }
    // This clears any step already set, so SetActive has to come after Start.
    currentState = State::None;
}

void TutorialHandler::SetActive() {
    IsActive = true;
    // Set directly rather than through Advance, so the lesson starts over from whatever state it
    // was in.
    currentState = State::LeverUp;
    SwitchState(State::LeverUp);
}

void TutorialHandler::Update() {
    // State None matches no check below, so after the last step Update changes nothing even though
    // IsActive stays true.
    if (!IsActive || !simpleDiggerInput || !digger || !digger->Hand()) return;
    // Each check sees the state the checks before it left, so one frame can pass several steps.
    auto leverOn = [this] { return simpleDiggerInput->shaftValues.leverState; };
    auto lift = [this] { return digger->Hand()->GetLerpedYValue(); };
    // The state test keeps the log to the frame that leaves LeverUp, as the lever may stay on for
    // long.
    if (leverOn() && currentState == State::LeverUp) {
        eng::Log::Info("ss", this);
        Advance(true, State::LeverUp, State::JoystickDown);
    }
    // The checks stand in lesson order. With the lever on and a lift of 0.99, one frame goes from
    // LeverUp through JoystickDown to LeverDown and waits there, because the lever is still on.
    Advance(lift() > kLowered, State::JoystickDown, State::LeverDown);
    Advance(!leverOn(), State::LeverDown, State::JoystickUp);
    Advance(lift() < kRaised, State::JoystickUp, State::LeverUp2);
    Advance(leverOn(), State::LeverUp2, State::JoystickDown2);
    Advance(lift() > kLowered, State::JoystickDown2, State::None);
}

void TutorialHandler::Advance(bool condition, State from, State next) {
    // The test on the state makes each check count only at its own step, whatever the lever and
    // hand do meanwhile.
    if (!condition || currentState != from) return;
    currentState = next;
    SwitchState(next);
}

void TutorialHandler::SwitchState(State state) {
    Indicator hint;
    switch (state) {
        case State::None: hint = Indicator::None; break;
        case State::LeverUp:
        // The paired states share a hint and differ in what follows: LeverUp leads to
        // JoystickDown, LeverUp2 to JoystickDown2.
        case State::LeverUp2: hint = Indicator::LeverUp; break;
        case State::LeverDown: hint = Indicator::LeverDown; break;
        case State::JoystickDown:
        case State::JoystickDown2: hint = Indicator::JoystickDown; break;
        case State::JoystickLeft: hint = Indicator::JoystickLeft; break;
        case State::JoystickUp: hint = Indicator::JoystickUp; break;
        default:
            throw eng::ArgumentOutOfRangeException("state", "No tutorial state " + std::to_string(static_cast<int32_t>(state)));
    }
    // Without an indicator manager the lesson still advances, just without hints.
    if (indicatorManager) indicatorManager->SetActiveIndicator(hint);
}
