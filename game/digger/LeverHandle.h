#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/input/FingerDrag.h"
#include "engine/input/RevertTransform.h"
#include "game/digger/HandleType.h"

namespace eng {
struct Finger;
}

/// The action lever: two rest positions, +35 degrees about its local x axis
/// (on) and -35 (off). A release after turning it 10 degrees or more, or a
/// tap, flips it; otherwise it eases back to where it rested.
class LeverHandle : public eng::Behaviour {
    ENG_REFLECTED(LeverHandle);

public:
    static constexpr float kOnAngle = 35.0f;
    static constexpr float kOffAngle = -35.0f;
    /// Degrees the lever must be turned from where it was taken hold of to flip on release.
    static constexpr float kFlipAngle = 10.0f;

    /// Raised with the lever's new value.
    eng::Event<bool> LeverUpdate;
    /// True from a press on the lever until the next press, the release or the handled tap.
    static bool IsTapInProgress;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Lets the finger turn the lever while it is the selected handle; on release flips or eases back.
    void OnHandleSelected(HandleType type);
    /// Puts the lever in a position by program and always reports it.
    void SetLever(bool isOn);
    /// A flip by a key or a pad button, under the rules of a tap: refused while
    /// the last flip's tool action runs or a finger holds the lever. True when it flipped.
    bool Toggle();
    /// Handler of the global finger-tap report: a tap on the lever flips it.
    void OnTap(const eng::Finger& finger);

    /// The lever's value; true is on.
    bool CurrentValue() const { return currentValue; }
    /// The local x angle of the moving part when it was last taken hold of.
    float InitialRot() const { return initialRot; }

private:
    float MovingPartAngle() const;
    /// Sets the rest position the next ease-back goes to.
    void AimAt(float angle);
    /// Stores a flip's value, locks the lever until its action ends and reports it.
    void Report(bool value);

    eng::Ref<eng::FingerDrag> dragUpdater;
    eng::Ref<eng::RevertTransform> revertTransform;
    float initialRot = 0.0f;
    bool currentValue = false;
    int tapToken = 0;
};
