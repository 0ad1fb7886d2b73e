#pragma once
#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/data/Reflect.h"
#include "game/digger/Digger.h"
#include "game/digger/JoystickHandle.h"
#include "game/digger/LeverHandle.h"
#include "game/digger/ShaftValues.h"
#include "game/flow/StageTypes.h"

/// Turns the handles' values into rig motion under the mounted tool's
/// permissions, switches the tool's action on lever flips, and runs the two
/// halves of the tool change between stages.
class SimpleDiggerInput : public eng::Behaviour {
    ENG_REFLECTED(SimpleDiggerInput);

public:
    /// Joystick values at or below this magnitude move nothing.
    static constexpr float kDeadZone = 0.15f;
    /// Degrees per second the main shaft swings at full deflection.
    static constexpr float kSwingSpeed = 15.0f;

    eng::Ref<LeverHandle> leverHandle;
    eng::Ref<JoystickHandle> joystickHandle;
    /// The main shaft's local z angle the mount sequence swings to; the stage sequencer writes it.
    float targetAngle = -70.0f;
    ShaftValues shaftValues;
    /// Joystick motion is applied only while true.
    bool IsActive = false;
    /// Multiplier of the lift rate.
    float circleSpeed = 1.0f;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

    /// Closes a stage: joystick off, remembers `type` and parks the tool at the
    /// pick-up point; `OnComplate` runs once the hand is there.
    void StartNewHandSequence(StageTypes type, eng::Action OnComplate);
    /// Mounts the tool of the remembered stage kind, returns the arm and swings
    /// to `targetAngle`; joystick motion is on again at the end.
    void ComplateNewHandSequence();
    void SetActive(bool active);

    /// The lever's report: logs, stores it and starts the tool's switch.
    void OnLeverMove(bool value);
    /// The joystick's report: lifts (x) and swings (y) where the tool allows.
    void OnCircleJoystickMove(eng::Vector2 value);
    /// A joystick value after the player's control settings: scaled by
    /// "controls.sensitivity", the lift axis flipped by "controls.invertLift".
    static eng::Vector2 AdjustedJoystick(eng::Vector2 value);

    /// Where the hand was when it left for the pick-up point.
    eng::Vector3 TempPos() const { return tempPos; }
    StageTypes NextType() const { return nextType; }
    /// The rig beside this driver (found on the first frame, or on first need).
    Digger* GetDigger();

private:
    eng::Sequence ParkSequence(eng::Action OnComplate);
    eng::Sequence MountSequence(StageTypes type, eng::Action OnComplate);
    void OnLeverActionComplate();
    void OnLevelStarted();
    void ReportLeverOff();

    eng::Ref<Digger> digger;
    eng::Vector3 tempPos;
    StageTypes nextType = StageTypes::Drill;
    int levelStartToken = 0;
};
