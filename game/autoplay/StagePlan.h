#pragma once
#include <memory>

#include "game/flow/StageTypes.h"

class BotRig;

/// How the bot plays one kind of stage: stepped once a frame while the stage
/// runs, from the moment the rig takes the handles until the success panel.
/// A plan reads the site off the scene and acts only through the rig's handles.
class StagePlan {
public:
    virtual ~StagePlan() = default;
    virtual void Step(BotRig& rig) = 0;

protected:
    /// Starts flipping the lever: the press now, the release on the next step.
    void FlipLever(BotRig& rig);
    /// Carries on a flip in progress and keeps hands off while the lever's
    /// action runs; true when that used up this step.
    bool LeverStep(BotRig& rig);

private:
    bool tapping_ = false;
};

/// The plan for a stage kind; null when the bot does not know the kind.
std::unique_ptr<StagePlan> MakeStagePlan(StageTypes type);
