#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/data/Reflect.h"
#include "game/digger/DiggerState.h"
#include "game/digger/ShaftValues.h"

class CircleJoyStick;
class Digger;
class JoyStickVertical;
namespace eng {
class Joystick;
}

/// Which joints the held on-screen widgets may move.
struct ShaftCanMoves {
    bool swing = false;  ///< circular widget held
    bool lift = false;   ///< vertical widget held
    bool reach = false;  ///< circular widget held
    bool spare = false;  ///< circular widget held
    bool operator==(const ShaftCanMoves&) const = default;
};

/// The on-screen control scheme: two on-screen stick widgets drive the rig
/// and two stick models in the scene mirror them. It asks no tool for
/// permission and moves the rig only while `IsActive` is set; the widgets
/// stay hidden until SetActive(true), and a full truck or the last filled
/// hole hides them again.
class UIDiggerInputController : public eng::Behaviour {
    ENG_REFLECTED(UIDiggerInputController);

public:
    /// Widget values above this magnitude move a joint.
    static constexpr float kDeadBand = 0.7f;
    /// Shaft swing in degrees per second at full deflection.
    static constexpr float kSwingDegrees = 15.0f;

    eng::Ref<eng::Joystick> verticalJoystick;
    eng::Ref<eng::Joystick> circleJoystick;
    eng::Ref<JoyStickVertical> ThreeDVerticalJoystick;
    eng::Ref<CircleJoyStick> ThreeDCircleJoystick;
    /// Widget values move the rig only while this is set; a scene setting.
    bool IsActive = false;
    /// Lift rate per unit of widget value.
    float verticalSpeed = 0.3f;

    void Start() override;
    void OnDestroy() override;

    /// Shows or hides both widgets.
    void SetActive(bool active);
    /// Hides both widgets.
    void SetDafultPosition();
    /// Sets the vertical stick's status button for `state`; CanEmpty also calls `OnComplate`.
    void SetMode(DiggerState state, const std::function<void()>& OnComplate = {});

    const ShaftValues& Values() const { return shaftValues; }
    const ShaftCanMoves& CanMoves() const { return shaftCanMoves; }
    DiggerState CurrentState() const { return _currentState; }

    void OnVerticalPressed();
    void OnCirclePressed();
    void OnVerticalValue(eng::Vector2 v);
    void OnCircleValue(eng::Vector2 v);
    void OnVerticalReleased();
    void OnCircleReleased();

private:
    void Subscribe(bool add);

    eng::Ref<Digger> digger;
    ShaftValues shaftValues;
    ShaftCanMoves shaftCanMoves;
    DiggerState _currentState = DiggerState::CanDig;
    bool subscribed = false;
};
