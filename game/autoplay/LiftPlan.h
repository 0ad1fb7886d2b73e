#pragma once
#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/autoplay/StagePlan.h"

class MovableObject;
class MovableObjectRealeseArea;

/// How long the bot gives a lifting tool at the moments that differ between
/// the magnet and the claw.
struct LiftTiming {
    /// From closing the tool over a load to giving up on seeing it carried.
    float grabWaitSeconds = 1.0f;
    /// After opening again for a second try, before closing once more.
    float reopenSeconds = 0.3f;
};

/// Carrying loads with a lifting tool, as a player does it: pick the nearest
/// unplaced load, swing over it with the tool high, lower onto it, close the
/// tool with the lever, lift, swing to the nearest free area, lower, open,
/// and on to the next load until the stage closes. It reads only what shows:
/// where loads, areas and the tool are, which load hangs on the tool, which
/// loads sit placed, and which areas glow as free.
class LiftPlan : public StagePlan {
public:
    explicit LiftPlan(LiftTiming timing) : timing_(timing) {}
    void Step(BotRig& rig) override;

private:
    enum class Phase { Choose, Approach, Lower, Close, Confirm, Reopen, Lift, ToArea, LowerLoad, Open, Settle };

    void Enter(Phase phase);
    void Choose(BotRig& rig);
    void Approach(BotRig& rig);
    void Confirm(BotRig& rig);
    void ToArea(BotRig& rig);
    /// Flips the lever until it stands at `on`; true once it does and its action is over.
    bool LeverAt(BotRig& rig, bool on);
    /// Holds the stick towards `up` (or down) until the tool stops moving; true then.
    bool MoveUntilStill(BotRig& rig, float up, float limitSeconds);
    /// Counts the frames the tool has not moved up or down while the stick tilts.
    void TrackStill(BotRig& rig);
    /// Swings the tool so that `point` comes under the place the tool carries at; true once there.
    bool SwingOver(BotRig& rig, eng::Vector3 point, eng::Vector3 carriedAt);
    /// `swing` made firmer while pushes of that size turn nothing.
    float Firm(BotRig& rig, float swing);
    /// Where loads hang on the mounted tool.
    static eng::Vector3 HangPoint(BotRig& rig);
    void GiveUpOnTarget(const char* why);

    LiftTiming timing_;
    Phase phase_ = Phase::Choose;
    float phaseSeconds_ = 0.0f;
    eng::Ref<MovableObject> target_;
    eng::Ref<MovableObject> load_;
    eng::Ref<MovableObjectRealeseArea> area_;
    // Loads the bot failed to take, by name: tried again only after the others.
    std::map<std::string, int> misses_;
    bool reopened_ = false;
    bool tapping_ = false;
    int tapSettleFrames_ = 0;
    float lastHeight_ = 0.0f;
    int stillFrames_ = 0;
    int alignedFrames_ = 0;
    float lastAngle_ = 0.0f;
    int stuckFrames_ = 0;
    float push_ = 1.0f;
};
