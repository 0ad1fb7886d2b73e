/*
 * Reads the excavator's pose and turns lift and swing commands into drags of the joystick knob,
 * and lever flips into a press and a release. Both handles share one pointer, so taking hold of
 * one lets go of the other. Stick remembers the commands it sent, and Observe compares them with
 * how the tool tip then moved to learn each axis's sign. SwingTowards and Raise apply those signs,
 * so callers can think in angles and heights.
 */
#include "game/autoplay/BotRig.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/autoplay/BotScene.h"
#include "game/digger/Digger.h"
#include "game/digger/Hand.h"
#include "game/digger/HandleSelector.h"
#include "game/digger/JoystickHandle.h"
#include "game/digger/LeverHandle.h"
#include "game/digger/MainShaft.h"
#include "game/digger/SimpleDiggerInput.h"
#include "game/terrain/Deformer.h"
#include "game/tools/HandDefault.h"

namespace {

constexpr float kRadToDeg = 57.29578f;

/// Signed difference `to - from` folded into (-180, 180].
float AngleDelta(float from, float to) {
    // Going from 170 to -170 gives -340, which folds to 20: the short way across the seam.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

}  // namespace

bool BotRig::Find() {
    digger_ = eng::FindObjectOfType<Digger>();
    SimpleDiggerInput* input = digger_ ? digger_->GetComponent<SimpleDiggerInput>() : nullptr;
    joystick_ = input ? input->joystickHandle.get() : nullptr;
    lever_ = input ? input->leverHandle.get() : nullptr;
    // The handles wired to the digger's own input come first; a search of the scene only fills the
    // gaps.
    if (!joystick_) joystick_ = eng::FindObjectOfType<JoystickHandle>();
    if (!lever_) lever_ = eng::FindObjectOfType<LeverHandle>();
    // Old readings are dropped so the first Observe on a new rig does not take the jump between
    // scenes for movement. The learnt signs are kept.
    lastAngle_.reset();
    lastHeight_.reset();
    tapPhase_ = 0;
    return found();
}

bool BotRig::found() const { return digger_ && digger_->Hand() && digger_->MainShaft() && joystick_ && lever_; }

// Needs a rig for which found() holds, as the pivot is read without a check.
float BotRig::AngleOf(eng::Vector3 point) const {
    eng::Vector3 pivot = digger_->MainShaft()->transform()->position();
    return std::atan2(point.x - pivot.x, point.z - pivot.z) * kRadToDeg;
}

float BotRig::ReachOf(eng::Vector3 point) const {
    eng::Vector3 pivot = digger_->MainShaft()->transform()->position();
    return std::hypot(point.x - pivot.x, point.z - pivot.z);
}

HandDefault* BotRig::Tool() const { return digger_ && digger_->Hand() ? digger_->Hand()->SelectedHand() : nullptr; }

eng::Vector3 BotRig::ToolTip() const {
    HandDefault* tool = Tool();
    if (!tool) return digger_->Hand()->transform()->position();
    if (Deformer* d = tool->GetComponentInChildren<Deformer>()) return d->transform()->position();
    return tool->transform()->position();
}

float BotRig::ToolAngle() const { return AngleOf(ToolTip()); }

bool BotRig::InputReady() const {
    SimpleDiggerInput* input = digger_ ? digger_->GetComponent<SimpleDiggerInput>() : nullptr;
    return input && input->IsActive;
}

bool BotRig::LeverOn() const { return lever_ && lever_->CurrentValue(); }

bool BotRig::LeverBusy() const { return HandleSelector::IsLeverActionInProgress; }

eng::GameObject* BotRig::JoystickKnob() const {
    eng::GameObject* knob = BotScene::ChildNamed(joystick_->gameObject(), "JoyKnob");
    return knob ? knob : joystick_->gameObject();
}

eng::GameObject* BotRig::LeverKnob() const {
    eng::GameObject* knob = BotScene::ChildNamed(lever_->gameObject(), "LeverKnob");
    return knob ? knob : lever_->gameObject();
}

void BotRig::Stick(float lift, float swing) {
    eng::GameObject* knob = JoystickKnob();
    // Also true when the pointer holds the lever knob; PressOn then releases that first.
    if (pointer_.heldObject() != knob) {
        // Take hold first; the tilt follows from the next frame on.
        if (!pointer_.PressOn(knob, problem_)) return;
        lastSwingCmd_ = 0.0f;
        lastLiftCmd_ = 0.0f;
        framesHeld_ = 0;
        return;
    }
    lift = std::clamp(lift, -1.0f, 1.0f);
    swing = std::clamp(swing, -1.0f, 1.0f);
    // A knob that does not tilt a few frames into the push was missed (the view was still
    // moving when the press went down): let go and take hold again.
    bool pushing = std::fabs(lift) > 0.2f || std::fabs(swing) > 0.2f;
    // The count runs only on pushing frames and restarts with each press. On the seventh such
    // frame or later, a tilt of exactly zero drops the knob, and the next call presses again.
    if (pushing && ++framesHeld_ > 6 && joystick_->TiltValue().x == 0.0f && joystick_->TiltValue().y == 0.0f) {
        LetGo();
        return;
    }
    // A swing of 0.5 puts the pointer 57.5 pixels right of the press place.
    pointer_.MoveBy({swing * kFullTiltPixels, lift * kFullTiltPixels});
    lastSwingCmd_ = swing;
    lastLiftCmd_ = lift;
}

// The command is proportional to the error inside `slowWithin` and full outside it. With 8 degrees
// of easing, an error of 4 gives 0.5, while an error of 1 gives 0.125 and is raised to 0.3.
float BotRig::SwingTowards(float angle, float slowWithin) {
    float error = AngleDelta(ToolAngle(), angle);
    float cmd = std::clamp(error / slowWithin, -1.0f, 1.0f);
    // Below the dead zone nothing moves; small errors still get a sure push.
    if (std::fabs(error) > 0.3f && std::fabs(cmd) < 0.3f) cmd = cmd < 0 ? -0.3f : 0.3f;
    // Exactly zero within 0.3 degrees, which the stage plans test for as having arrived.
    if (std::fabs(error) <= 0.3f) cmd = 0.0f;
    return cmd * swing_.sign;
}

void BotRig::LetGo() {
    pointer_.Release();
    // Cleared so that movement after the release is not credited to the last push.
    lastSwingCmd_ = 0.0f;
    lastLiftCmd_ = 0.0f;
}

bool BotRig::StickTilted() const {
    if (!joystick_) return false;
    eng::Vector2 tilt = joystick_->TiltValue();
    return std::fabs(tilt.x) > SimpleDiggerInput::kDeadZone || std::fabs(tilt.y) > SimpleDiggerInput::kDeadZone;
}

// A failed press leaves the phase at 0, so the next call tries again. Working the stick between
// the two calls would release the lever early.
bool BotRig::TapLeverStep() {
    if (tapPhase_ == 0) {
        if (!pointer_.PressOn(LeverKnob(), problem_)) return false;
        tapPhase_ = 1;
        return false;
    }
    pointer_.Release();
    tapPhase_ = 0;
    return true;
}

void BotRig::PushLearner::Watch(float command, float moved, int needFrames, float minMove) {
    if (learnt || std::fabs(command) <= 0.2f) return;
    // Only a steady push teaches: right after a reversal the arm still runs the old way,
    // and a push against the end of the travel moves nothing.
    steadyFrames = (command > 0) == (steadySign > 0) ? steadyFrames + 1 : 0;
    steadySign = command > 0 ? 1.0f : -1.0f;
    // Eight frames for the swing means eight in a row after a reversal, as the reversing frame
    // itself counts as 0.
    if (steadyFrames >= needFrames && std::fabs(moved) > minMove) {
        // A command of -1 that moved the value by +0.5 gives a sign of -1, which then stays for
        // good.
        sign = (moved > 0) == (command > 0) ? 1.0f : -1.0f;
        learnt = true;
    }
}

void BotRig::Observe() {
    if (!found()) return;
    const float angle = ToolAngle();
    // Pairs the last command sent with the change since the previous call, so a skipped frame
    // would blur the two.
    if (lastAngle_) swing_.Watch(lastSwingCmd_, AngleDelta(*lastAngle_, angle), 8, 0.02f);
    lastAngle_ = angle;
    const float height = ToolTip().y;
    if (lastHeight_) lift_.Watch(lastLiftCmd_, height - *lastHeight_, 4, 0.001f);
    lastHeight_ = height;
}
