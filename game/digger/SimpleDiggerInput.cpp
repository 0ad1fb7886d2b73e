/*
 * Turns handle events into rig motion and runs the tool change between stages. A joystick report
 * passes the settings, the dead zone and the mounted tool's permissions before it reaches the hand
 * or the main shaft; a lever report starts the tool's own sequence. The tool change comes in two
 * halves that must run in order, because parking records the hand position and the stage type that
 * mounting reads. `IsActive` gates the joystick alone and stays false from the start of parking
 * until mounting ends, unless something else sets it.
 */
#include "game/digger/SimpleDiggerInput.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/storage/Settings.h"
#include "engine/tween/Tween.h"
#include "game/digger/HandleSelector.h"
#include "game/flow/GamePause.h"
#include "game/flow/StageManager.h"
#include "game/tools/HandDefault.h"
#include "game/ui/UIManager.h"

using Corvane::Games::Managers::UIManager;

ENG_COMPONENT(SimpleDiggerInput) {
    field("leverHandle", &SimpleDiggerInput::leverHandle);
    field("joystickHandle", &SimpleDiggerInput::joystickHandle);
    field("targetAngle", &SimpleDiggerInput::targetAngle);
    field("circleSpeed", &SimpleDiggerInput::circleSpeed);
}

// Handle events are bound only while the component is enabled; OnDisable removes the same object
// and method pairs. The level-start subscription is separate and lasts from Start to OnDestroy.
void SimpleDiggerInput::OnEnable() {
    if (leverHandle) leverHandle->LeverUpdate.Add(this, &SimpleDiggerInput::OnLeverMove);
    if (joystickHandle) joystickHandle->JoystickUpdate.Add(this, &SimpleDiggerInput::OnCircleJoystickMove);
}

void SimpleDiggerInput::OnDisable() {
    if (leverHandle) leverHandle->LeverUpdate.Remove(this, &SimpleDiggerInput::OnLeverMove);
    if (joystickHandle) joystickHandle->JoystickUpdate.Remove(this, &SimpleDiggerInput::OnCircleJoystickMove);
}

// Looks the rig up on first need, because a handle may report before Start has run. Callers must
// expect null when the object has no Digger.
Digger* SimpleDiggerInput::GetDigger() {
    if (!digger) digger = GetComponent<Digger>();
    return digger.get();
}

void SimpleDiggerInput::Start() {
    digger = GetComponent<Digger>();
    if (!digger) {
        eng::Log::Error("SimpleDiggerInput " + name() + ": no Digger on its object", this);
    } else if (::Hand* hand = digger->Hand()) {
        hand->SetYPosition(shaftValues.liftValue);
        if (::MainShaft* shaft = digger->MainShaft()) shaft->SetRotation(shaftValues.swingValue);
        hand->SetXZPositionByValue(shaftValues.reachValue);
    }
    if (UIManager* ui = UIManager::Instance())
        levelStartToken = ui->OnLevelStart.Add([this] { OnLevelStarted(); });
    // Clears a value set earlier, so the joystick stays ignored until the level-start event,
    // SetActive(true) or the end of a mount sequence.
    IsActive = false;
}

void SimpleDiggerInput::OnDestroy() {
    // A token of 0 means nothing was subscribed, as when Start found no UIManager. The manager is
    // looked up again because it may be gone by now.
    if (levelStartToken == 0) return;
    if (UIManager* ui = UIManager::Instance()) ui->OnLevelStart.RemoveToken(levelStartToken);
    levelStartToken = 0;
}

void SimpleDiggerInput::OnLevelStarted() { IsActive = true; }

void SimpleDiggerInput::SetActive(bool active) { IsActive = active; }

// Neither `IsActive` nor the pause is checked here, so the lever still acts while the joystick is
// off. The completion callback must run on every path, since it is what releases the lever flag.
void SimpleDiggerInput::OnLeverMove(bool value) {
    eng::Log::Info("Hand Coroutine Started", this);
    shaftValues.leverState = value;
    Digger* rig = GetDigger();
    HandDefault* tool = rig && rig->Hand() ? rig->Hand()->SelectedHand() : nullptr;
    if (!tool) {
        // No tool to switch: finish at once, or the lever would stay locked for good.
        OnLeverActionComplate();
        return;
    }
    StartSequence(tool->SetActionCoroutine(value, eng::Action::Bind(this, &SimpleDiggerInput::OnLeverActionComplate)));
}

void SimpleDiggerInput::OnLeverActionComplate() {
    HandleSelector::IsLeverActionInProgress = false;
    eng::Log::Info("Hand Coroutine Complated", this);
}

eng::Vector2 SimpleDiggerInput::AdjustedJoystick(eng::Vector2 value) {
    // Read again only when the settings changed: this runs every frame the stick is held.
    static unsigned long long seen = ~0ull;
    static float sensitivity = 1.0f;
    static bool invertLift = false;
    // The cached values are static, so all drivers share one reading. The start value of `seen` is
    // the largest possible number, which makes the first call read the settings.
    if (eng::Settings::generation() != seen) {
        seen = eng::Settings::generation();
        // Out-of-range settings are pulled in: 0.1 becomes 0.25 and 10 becomes 4.
        sensitivity = std::clamp(eng::Settings::GetFloat("controls", "sensitivity", 1.0f), 0.25f, 4.0f);
        invertLift = eng::Settings::GetBool("controls", "invertLift", false);
    }
    // With sensitivity 2 and the lift inverted, (0.3, 0.5) becomes (-0.6, 1.0). The result is not
    // limited to 1, so a high sensitivity also raises the top speed.
    return {value.x * sensitivity * (invertLift ? -1.0f : 1.0f), value.y * sensitivity};
}

void SimpleDiggerInput::OnCircleJoystickMove(eng::Vector2 value) {
    // Paused, the handles are ignored: game time stands still and so does the arm.
    if (!IsActive || GamePause::IsPaused()) return;
    // Scaling comes before the dead zone and so shifts it: at sensitivity 0.25 the raw stick must
    // pass 0.6, at 4 only 0.0375.
    value = AdjustedJoystick(value);
    Digger* rig = GetDigger();
    if (!rig) return;
    ::Hand* hand = rig->Hand();
    ::MainShaft* shaft = rig->MainShaft();
    // Without a mounted tool there is nobody to ask, and every direction is allowed.
    HandDefault* tool = hand ? hand->SelectedHand() : nullptr;

    // The two axes are judged separately, so a tool that blocks the lift can still let the shaft
    // swing. A refused value is not stored, and `shaftValues` keeps the last one applied.
    if (std::fabs(value.x) > kDeadZone && hand) {
        bool allowed = !tool || (value.x > 0 ? tool->CanMoveYUp() : tool->CanMoveYDown());
        if (allowed) {
            shaftValues.liftValue = value.x;
            hand->SetYPosition(value.x * circleSpeed);
        }
    }
    if (std::fabs(value.y) > kDeadZone && shaft) {
        bool allowed = !tool || (value.y > 0 ? tool->CanMoveXRight() : tool->CanMoveXLeft());
        if (allowed) {
            shaftValues.swingValue = value.y;
            // The value is a rate, not an angle: a deflection of 0.5 passes 7.5 degrees per
            // second.
            shaft->SetRotation(value.y * kSwingSpeed);
        }
    }
}

void SimpleDiggerInput::StartNewHandSequence(StageTypes type, eng::Action OnComplate) {
    // Switched off before the sequence starts, so no joystick report can work against the parking
    // motion.
    IsActive = false;
    nextType = type;
    StartSequence(ParkSequence(std::move(OnComplate)));
}

// Call this after the parking callback has run; before that, `tempPos` does not yet hold this
// change's return position. The joystick comes back on even if the rig lacks a part, because
// MountSequence calls its callback in that case too.
void SimpleDiggerInput::ComplateNewHandSequence() {
    StartSequence(MountSequence(nextType, eng::Action([this] { IsActive = true; })));
}

void SimpleDiggerInput::ReportLeverOff() {
    if (leverHandle) leverHandle->SetLever(false);
}

// `OnComplate` is taken by value so that it lives in the coroutine's own frame across the waits; a
// reference could outlive the caller's object.
eng::Sequence SimpleDiggerInput::ParkSequence(eng::Action OnComplate) {
    // Refs, not pointers: the sequence lives across frames.
    Digger* rig = GetDigger();
    eng::Ref<::Hand> hand = rig ? rig->Hand() : nullptr;
    eng::Ref<::MainShaft> shaft = rig ? rig->MainShaft() : nullptr;
    eng::Ref<eng::Transform> pickUpPoint = rig ? rig->PickUpPoint() : nullptr;
    if (!hand || !shaft || !pickUpPoint) {
        // Without the parts nothing can move, but the stage flow must not stall on us.
        eng::Log::Error("SimpleDiggerInput " + name() + ": the tool change needs the rig's hand, main shaft and PickUpPoint", this);
        if (OnComplate) OnComplate();
        co_return;
    }

    ReportLeverOff();
    // At least one frame of lift, however long that frame is.
    float elapsed = 0.0f;
    // Lifts for at least one second of game time. At 0.4 s a frame the sum goes 0.4, 0.8, 1.2, so
    // the lift is applied three times.
    do {
        shaftValues.liftValue = 1.0f;
        hand->SetYPosition(circleSpeed * 1.3f);
        elapsed += eng::Time::deltaTime();
        co_await eng::NextFrame();
    } while (elapsed < 1.0f);

    // The lever is put back before each phase, because the player can still flip it during the
    // waits.
    ReportLeverOff();
    co_await eng::WaitFor(eng::Tween::LocalRotate(shaft->transform(), {0.0f, 0.0f, 30.0f}, 2.0f, eng::RotateMode::Shortest));

    // Taken after the lift and the swing to 30 degrees, so the mount sequence brings the hand back
    // to this raised place and not to where the player left it.
    tempPos = hand->transform()->position();
    ReportLeverOff();
    co_await eng::WaitFor(eng::Tween::Move(hand->transform(), pickUpPoint->position(), 1.0f));

    // The callback may already start the mounting half, so the lever is reset once more after it.
    if (OnComplate) OnComplate();
    ReportLeverOff();
}

eng::Sequence SimpleDiggerInput::MountSequence(StageTypes type, eng::Action OnComplate) {
    Digger* rig = GetDigger();
    eng::Ref<::Hand> hand = rig ? rig->Hand() : nullptr;
    eng::Ref<::MainShaft> shaft = rig ? rig->MainShaft() : nullptr;
    if (!hand || !shaft) {
        eng::Log::Error("SimpleDiggerInput " + name() + ": the tool change needs the rig's hand and main shaft", this);
        if (OnComplate) OnComplate();
        co_return;
    }

    // The tool is swapped while the hand is still at the pick-up point. The hand then returns
    // before the shaft turns, because `tempPos` was recorded with the shaft at 30 degrees.
    hand->SetNewHand(StageManager::StageTypeToIndex(type));
    co_await eng::WaitFor(eng::Tween::Move(hand->transform(), tempPos, 1.0f));
    // Read now, not at the start: the sequencer writes it right after starting this.
    co_await eng::WaitFor(
        eng::Tween::LocalRotate(shaft->transform(), {0.0f, 0.0f, targetAngle}, 2.0f, eng::RotateMode::Shortest));
    if (OnComplate) OnComplate();
}
