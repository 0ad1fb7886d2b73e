#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/data/Reflect.h"
#include "engine/input/FingerDrag.h"
#include "engine/input/RevertTransform.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/digger/HandleType.h"

/// The two-axis joystick: reports its tilt every frame it is held, bends its
/// rubber boot with the tilt and springs back on release.
class JoystickHandle : public eng::Behaviour {
    ENG_REFLECTED(JoystickHandle);

public:
    /// Joystick value per degree of tilt.
    static constexpr float kValuePerDegree = 0.033f;
    /// Boot blend-shape weight per degree of tilt.
    static constexpr float kWeightPerDegree = 3.33f;

    /// Raised every frame while the joystick is held: x forward/back, y sideways.
    eng::Event<eng::Vector2> JoystickUpdate;
    /// The part that tilts.
    eng::Ref<eng::Transform> joystickTr;
    /// The rubber boot; blend shapes 0 and 1 bend it sideways, 2 and 3 forward and back.
    eng::Ref<eng::SkinnedMeshRenderer> rubberRenderer;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// Lets the finger tilt the stick while it is the selected handle; on release it springs back.
    void OnHandleSelected(HandleType type);

    /// The value the tilt gives now (also when not held).
    eng::Vector2 TiltValue() const { return tiltValue; }

private:
    void SetBootShape(int index, float weight);

    eng::Ref<eng::FingerDrag> dragUpdater;
    eng::Ref<eng::RevertTransform> revertTransform;
    eng::Vector2 tiltValue;
};
