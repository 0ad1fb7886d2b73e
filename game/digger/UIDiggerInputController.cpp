/*
 * Links two on-screen widgets to the rig and to the stick models that mirror them. A press opens a
 * gate in `shaftCanMoves`, value events pass only while that gate and `IsActive` are both set, and
 * the release closes the gate. The circular widget works both the hand's lift and the shaft's
 * swing, while the vertical one turns only its model. Start subscribes to the widgets and then
 * hides them, so showing them later needs no new binding. SetMode stores the state that the
 * vertical handler checks.
 */
#include "game/digger/UIDiggerInputController.h"

#include <cmath>
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/ui/Joystick.h"
#include "game/digger/CircleJoyStick.h"
#include "game/digger/Digger.h"
#include "game/digger/FullButton.h"
#include "game/digger/Hand.h"
#include "game/digger/JoyStickVertical.h"
#include "game/digger/MainShaft.h"
#include "game/sites/ContainerManager.h"
#include "game/sites/FillAreaManager.h"

ENG_COMPONENT(UIDiggerInputController) {
    field("verticalJoystick", &UIDiggerInputController::verticalJoystick);
    field("circleJoystick", &UIDiggerInputController::circleJoystick);
    field("ThreeDVerticalJoystick", &UIDiggerInputController::ThreeDVerticalJoystick);
    field("ThreeDCircleJoystick", &UIDiggerInputController::ThreeDCircleJoystick);
    field("IsActive", &UIDiggerInputController::IsActive);
    field("verticalSpeed", &UIDiggerInputController::verticalSpeed);
}

namespace {
// Maps a widget axis from -1..1 to the 0..1 range of the stick models: -1 gives 0, 0 gives 0.5,
// 0.5 gives 0.75. Anything beyond the range is clamped, so 1.4 gives 1.
float Half(float v) { return eng::Mathf::Clamp01((v + 1.0f) / 2.0f); }
}  // namespace

void UIDiggerInputController::Start() {
    digger = GetComponent<Digger>();
    if (Digger* d = digger.get()) {
        if (Hand* hand = d->Hand()) hand->SetYPosition(shaftValues.liftValue);
        if (MainShaft* shaft = d->MainShaft()) shaft->SetRotation(shaftValues.swingValue);
        if (Hand* hand = d->Hand()) hand->SetXZPosition(shaftValues.reachValue);
    }
    Subscribe(true);
    if (ContainerManager* containers = ContainerManager::Instance())
        containers->OnContainerFulled.Add(this, &UIDiggerInputController::SetDafultPosition);
    if (FillAreaManager* holes = FillAreaManager::Instance())
        holes->OnComplateAllFillAreas.Add(this, &UIDiggerInputController::SetDafultPosition);
    SetActive(false);
}

// Undoes what Start bound. The managers are fetched again instead of being kept, since either may
// already be gone.
void UIDiggerInputController::OnDestroy() {
    Subscribe(false);
    if (ContainerManager* containers = ContainerManager::Instance())
        containers->OnContainerFulled.Remove(this, &UIDiggerInputController::SetDafultPosition);
    if (FillAreaManager* holes = FillAreaManager::Instance())
        holes->OnComplateAllFillAreas.Remove(this, &UIDiggerInputController::SetDafultPosition);
}

void UIDiggerInputController::Subscribe(bool add) {
    // Repeating the current state does nothing, so handlers are never added twice, and a destroy
    // without a prior Start removes nothing.
    if (add == subscribed) return;
    subscribed = add;
    using C = UIDiggerInputController;
    if (eng::Joystick* v = verticalJoystick.get()) {
        if (add) {
            v->OnPressed.Add(this, &C::OnVerticalPressed);
            v->OnValue.Add(this, &C::OnVerticalValue);
            v->OnReleased.Add(this, &C::OnVerticalReleased);
        } else {
            v->OnPressed.Remove(this, &C::OnVerticalPressed);
            v->OnValue.Remove(this, &C::OnVerticalValue);
            v->OnReleased.Remove(this, &C::OnVerticalReleased);
        }
    }
    if (eng::Joystick* c = circleJoystick.get()) {
        if (add) {
            c->OnPressed.Add(this, &C::OnCirclePressed);
            c->OnValue.Add(this, &C::OnCircleValue);
            c->OnReleased.Add(this, &C::OnCircleReleased);
        } else {
            c->OnPressed.Remove(this, &C::OnCirclePressed);
            c->OnValue.Remove(this, &C::OnCircleValue);
            c->OnReleased.Remove(this, &C::OnCircleReleased);
        }
    }
}

// Changes only the visibility of the widgets. The `IsActive` field is separate and must be set as
// well before widget values have an effect.
void UIDiggerInputController::SetActive(bool active) {
    if (eng::Joystick* v = verticalJoystick.get()) v->gameObject()->SetActive(active);
    if (eng::Joystick* c = circleJoystick.get()) c->gameObject()->SetActive(active);
}

// Takes no arguments so that both managers' events can call it directly. No joint moves: the rig
// keeps its pose.
void UIDiggerInputController::SetDafultPosition() { SetActive(false); }

void UIDiggerInputController::OnVerticalPressed() {
    shaftCanMoves.lift = true;
    if (JoyStickVertical* stick = ThreeDVerticalJoystick.get()) stick->SetIsRotate(true);
}

void UIDiggerInputController::OnCirclePressed() {
    // All three flags follow the circular widget together, but the value handler reads only
    // `swing`, which therefore gates the lift as well.
    shaftCanMoves.swing = shaftCanMoves.reach = shaftCanMoves.spare = true;
    if (CircleJoyStick* stick = ThreeDCircleJoystick.get()) stick->SetIsRotate(true);
}

void UIDiggerInputController::OnVerticalReleased() {
    shaftCanMoves.lift = false;
    if (JoyStickVertical* stick = ThreeDVerticalJoystick.get()) stick->SetIsRotate(false);
}

void UIDiggerInputController::OnCircleReleased() {
    shaftCanMoves.swing = shaftCanMoves.reach = shaftCanMoves.spare = false;
    if (CircleJoyStick* stick = ThreeDCircleJoystick.get()) stick->SetIsRotate(false);
}

void UIDiggerInputController::OnVerticalValue(eng::Vector2 v) {
    if (!IsActive || !shaftCanMoves.lift) return;
    // In these two states the vertical stick model keeps its last rotation even while the widget
    // is held.
    if (_currentState == DiggerState::CanEmpty || _currentState == DiggerState::CannDrop) return;
    // The vertical widget only turns its stick model; the rig is worked with the circular one.
    if (JoyStickVertical* stick = ThreeDVerticalJoystick.get()) stick->SetRotation(Half(v.y));
}

void UIDiggerInputController::OnCircleValue(eng::Vector2 v) {
    if (!IsActive || !shaftCanMoves.swing) return;
    // The model follows every value, while the joints wait for more than 0.7. For (0.5, 0.8) the
    // model gets 0.9 and 0.75, the hand gets 0.8 * 0.3 = 0.24 at the default speed, and the shaft
    // gets no call.
    if (CircleJoyStick* stick = ThreeDCircleJoystick.get()) stick->SetRotation(Half(v.y), Half(v.x));
    Digger* d = digger.get();
    if (std::fabs(v.y) > kDeadBand) {
        // Stored before the rig is checked, so Values() reports the input even when there is no
        // Digger or hand.
        shaftValues.liftValue = v.y;
        if (Hand* hand = d ? d->Hand() : nullptr) hand->SetYPosition(v.y * verticalSpeed);
    }
    if (std::fabs(v.x) > kDeadBand) {
        shaftValues.swingValue = v.x;
        if (MainShaft* shaft = d ? d->MainShaft() : nullptr) shaft->SetRotation(v.x * kSwingDegrees);
    }
}

// Running sequences are stopped first, even when the state is then rejected.
void UIDiggerInputController::SetMode(DiggerState state, const std::function<void()>& OnComplate) {
    StopAllSequences();
    int raw = static_cast<int>(state);
    // An enum can carry a number outside its names, for instance after a cast. A value such as 4
    // throws here, before the button or the stored state changes.
    if (raw < 0 || raw > 3)
        throw eng::ArgumentOutOfRangeException("state", "Digger state " + std::to_string(raw) + " is not one of the four modes");
    FullButton* button = nullptr;
    // Without a stick model `button` stays null; the state is still stored and the callback still
    // runs.
    if (JoyStickVertical* stick = ThreeDVerticalJoystick.get()) button = stick->FullButton();
    switch (state) {
        case DiggerState::CanEmpty:
            if (button) button->SetMode(FullButton::ButtonMode::FullCantMove);
            // Runs before `_currentState` is updated, so the callback still sees the previous mode
            // through CurrentState(). An empty function is skipped.
            if (OnComplate) OnComplate();
            break;
        // Shows the same button as CanEmpty but leaves `OnComplate` uncalled.
        case DiggerState::CannDrop:
            if (button) button->SetMode(FullButton::ButtonMode::FullCantMove);
            break;
        case DiggerState::CanDig:
        case DiggerState::CanFill:
            if (button) button->SetMode(FullButton::ButtonMode::Empty);
            break;
    }
    _currentState = state;
}
