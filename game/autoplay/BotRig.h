#pragma once
#include <optional>
#include <string>

#include "engine/core/Vector3.h"
#include "game/autoplay/BotPointer.h"

class Digger;
class HandDefault;
class JoystickHandle;
class LeverHandle;
namespace eng {
class GameObject;
}

/// What the bot sees of the excavator and how it works the two handles. It
/// reads poses as a player reads them off the screen and acts only through
/// its pointer on the handles' knobs: it never moves a joint or calls a tool.
class BotRig {
public:
    /// Full joystick tilt in pointer pixels (the knob turns a quarter degree a pixel up to 30).
    static constexpr float kFullTiltPixels = 115.0f;

    /// Finds the rig and the handles of the loaded scene; false when the scene has none.
    bool Find();
    bool found() const;

    /// Horizontal direction in degrees (0 along +z, 90 along +x) from the main shaft's pivot to `point`.
    float AngleOf(eng::Vector3 point) const;
    /// The same for the working tip of the mounted tool.
    float ToolAngle() const;
    /// Horizontal distance from the pivot.
    float ReachOf(eng::Vector3 point) const;
    /// Where the mounted tool works: its deformer's point, else the tool's own place.
    eng::Vector3 ToolTip() const;
    HandDefault* Tool() const;
    /// True while the input driver takes the handles (not during a tool change).
    bool InputReady() const;
    bool LeverOn() const;
    bool LeverBusy() const;

    /// Holds the joystick at `lift` and `swing` (each -1..1; the dead zone is 0.15). Call every frame.
    void Stick(float lift, float swing);
    /// Swing command that turns the tool towards `angle`, with `slowWithin` degrees of easing.
    float SwingTowards(float angle, float slowWithin = 8.0f);
    /// Lets go of whatever the pointer holds.
    void LetGo();
    /// Flips the lever with a press and release on its knob (two frames: call on two frames in a row).
    /// Returns true once the release has been sent.
    bool TapLeverStep();

    /// The lift command that raises the tool at `amount` (negative lowers), by the learnt lift direction.
    float Raise(float amount) const { return amount * lift_.sign; }
    /// True while the joystick shows a tilt beyond its dead zone (the push took hold).
    bool StickTilted() const;

    /// Keeps its estimate of which way the joystick turns things up to date; call every frame.
    void Observe();

    const std::string& lastProblem() const { return problem_; }
    BotPointer& pointer() { return pointer_; }

private:
    eng::GameObject* JoystickKnob() const;
    eng::GameObject* LeverKnob() const;

    BotPointer pointer_;
    eng::Ref<Digger> digger_;
    eng::Ref<JoystickHandle> joystick_;
    eng::Ref<LeverHandle> lever_;
    std::string problem_;
    int tapPhase_ = 0;
    int framesHeld_ = 0;

    // Which way a positive command moves what it drives, learnt once by
    // watching a steady push that moved it.
    struct PushLearner {
        float sign = 1.0f;
        bool learnt = false;
        int steadyFrames = 0;
        float steadySign = 1.0f;
        /// One frame of `command` after which the driven value changed by `moved`.
        void Watch(float command, float moved, int needFrames, float minMove);
    };

    // The swing turns the tool's angle; the lift moves its height (the
    // player's settings may invert the lift axis).
    PushLearner swing_;
    PushLearner lift_;
    float lastSwingCmd_ = 0.0f;
    float lastLiftCmd_ = 0.0f;
    std::optional<float> lastAngle_;
    std::optional<float> lastHeight_;
};
