#pragma once
#include "engine/core/Vector3.h"
#include "game/autoplay/StagePlan.h"

class Scoop;

/// Scooping: swing the open bucket over the clay pit, lower it into the clay
/// and drag it through the lumps until it is full, curl it shut with the
/// lever, lift it, swing it over the drop zone by the truck and open it;
/// again and again until the bar is full.
class ScoopPlan final : public StagePlan {
public:
    void Step(BotRig& rig) override;

private:
    enum class Phase { Raise, ToPit, Lower, Dig, Shut, Lift, ToDrop, Open, Empty };

    /// Reads where the lumps still lie in the pit and where the drop zone is.
    bool ReadSite(BotRig& rig);
    /// Flips the lever until the bucket reads `shut`; true once it does and the lever is idle.
    bool SwitchBucket(BotRig& rig, Scoop& scoop, bool shut);
    /// True once the tool tip's height has not changed for a while (the arm is at a stop).
    bool HeightSettled(BotRig& rig);
    /// True once a swing push has not turned the tool for a while (a wall is in the way).
    bool SwingStalled(BotRig& rig);
    void Enter(Phase next);

    Phase phase_ = Phase::Raise;
    float pitFrom_ = 0.0f, pitTo_ = 0.0f;  ///< angles spanned by the lumps left in the pit
    float pitMid_ = 0.0f;
    float dropAngle_ = 0.0f;
    float carryHeight_ = 0.0f;  ///< tip height that clears the pit walls and the truck's sides
    bool towardsEnd_ = true;
    float phaseSeconds_ = 0.0f;
    float lastHeight_ = 0.0f;
    int steadyFrames_ = 0;
    float lastAngle_ = 0.0f;
    int stalledFrames_ = 0;
};
