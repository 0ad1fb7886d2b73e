#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/autoplay/StagePlan.h"

class ConcrateAreaManager;

/// Pouring concrete: swing the pourer over the form, bring the chute to a
/// pouring height above the form's floor, throw the lever and keep the stream
/// on the middle of the form until the bar is full. The form and the chute's
/// nozzle are read off the scene; the bot only works the handles.
class ConcratePlan final : public StagePlan {
public:
    /// Height of the nozzle above the form's floor the bot pours from, in metres.
    static constexpr float kPourHeight = 0.8f;

    void Step(BotRig& rig) override;

private:
    bool FindForm(BotRig& rig);
    /// Lift command that brings the nozzle to the pouring height; 0 once there.
    float LiftTowardsPourHeight(BotRig& rig) const;

    eng::Ref<ConcrateAreaManager> area_;
    eng::Vector3 center_;  ///< middle of the form's floor
    float formAngle_ = 0.0f;
    bool found_ = false;
};
