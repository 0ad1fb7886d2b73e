#pragma once
#include "engine/core/Ref.h"
#include "game/autoplay/StagePlan.h"

class ShatterToolHandler;

/// Breaking rocks: switch the jackhammer on, then rock after rock (the
/// nearest unbroken one first) lift the bit clear, swing over the rock,
/// lower the bit onto it and hold it there until the rock breaks.
class HiltiPlan final : public StagePlan {
public:
    void Step(BotRig& rig) override;

private:
    enum class Phase { Lift, Swing, Lower };

    bool PickRock(BotRig& rig);
    void Enter(Phase phase);

    eng::Ref<ShatterToolHandler> rock_;
    Phase phase_ = Phase::Lift;
    float phaseTime_ = 0.0f;
    float aimOffset_ = 0.0f;  ///< degrees beside the rock's centre, tried after a hold that wore nothing
    int settledFrames_ = 0;
    int misses_ = 0;
};
