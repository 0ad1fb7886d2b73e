#pragma once
#include <vector>

#include "game/autoplay/StagePlan.h"

/// Drilling: switch the drill on, hold it down on the marked patch and sweep
/// it from one end of the patch to the other until the bar is full.
class DrillPlan final : public StagePlan {
public:
    void Step(BotRig& rig) override;

private:
    bool FindPatch(BotRig& rig);

    std::vector<float> probeAngles_;
    float from_ = 0.0f, to_ = 0.0f;
    bool towardsEnd_ = true;
    bool found_ = false;
};
