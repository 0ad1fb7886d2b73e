#include "game/autoplay/HiltiPlan.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/autoplay/BotRig.h"
#include "game/tools/HandDefault.h"
#include "game/tools/ShaaterToolManager.h"
#include "game/tools/ShatterToolHandler.h"

namespace {
// Long enough to lift the bit above a rock's crown before swinging over the next.
constexpr float kLiftSeconds = 0.7f;
// A rock takes a few seconds of contact to break; past this the bit is not on it.
constexpr float kHoldSeconds = 9.0f;
// Frames within aim before the bit goes down, so the swing has stopped.
constexpr int kSettleFrames = 4;
// Aims tried in turn after holds that did not break the rock, in degrees beside its centre.
constexpr float kAimOffsets[] = {0.0f, 3.0f, -3.0f, 6.0f, -6.0f};

bool Unbroken(ShatterToolHandler* rock) {
    return rock && !rock->IsShattered() && rock->gameObject()->activeInHierarchy();
}

float Delta(float from, float to) { return std::remainder(to - from, 360.0f); }
}  // namespace

void HiltiPlan::Enter(Phase phase) {
    phase_ = phase;
    phaseTime_ = 0.0f;
    settledFrames_ = 0;
}

bool HiltiPlan::PickRock(BotRig& rig) {
    if (Unbroken(rock_.get())) return true;
    ShatterToolHandler* best = nullptr;
    float bestDelta = 1e9f;
    const float at = rig.ToolAngle();
    // The stage's own rocks: the armed rock site lists them (the pieces of a broken rock count for nothing).
    for (ShaaterToolManager* site : eng::FindObjectsOfType<ShaaterToolManager>()) {
        if (!site->isSetupValue()) continue;
        for (const eng::Ref<ShatterToolHandler>& handler : site->Handlers()) {
            ShatterToolHandler* rock = handler.get();
            if (!Unbroken(rock)) continue;
            float d = std::fabs(Delta(at, rig.AngleOf(rock->transform()->position())));
            if (d < bestDelta) bestDelta = d, best = rock;
        }
    }
    rock_ = best;
    misses_ = 0;
    aimOffset_ = 0.0f;
    Enter(Phase::Lift);
    return best != nullptr;
}

void HiltiPlan::Step(BotRig& rig) {
    if (LeverStep(rig)) return;
    HandDefault* hammer = rig.Tool();
    if (hammer && !hammer->IsActive() && !rig.LeverOn()) {
        FlipLever(rig);
        return;
    }
    if (!PickRock(rig)) {
        // Every rock broken: hands off while the bar completes and the stage closes.
        rig.LetGo();
        return;
    }
    phaseTime_ += eng::Time::deltaTime();
    const float target = rig.AngleOf(rock_->transform()->position()) + aimOffset_;
    switch (phase_) {
        case Phase::Lift:
            rig.Stick(1.0f, 0.0f);
            if (phaseTime_ >= kLiftSeconds) Enter(Phase::Swing);
            break;
        case Phase::Swing: {
            float swing = rig.SwingTowards(target, 6.0f);
            settledFrames_ = swing == 0.0f ? settledFrames_ + 1 : 0;
            rig.Stick(0.0f, swing);
            if (settledFrames_ >= kSettleFrames) Enter(Phase::Lower);
            break;
        }
        case Phase::Lower:
            // Down and held; small swing corrections keep the bit on a rock that shifts under it.
            rig.Stick(-1.0f, rig.SwingTowards(target, 3.0f) * 0.5f);
            if (phaseTime_ > kHoldSeconds) {
                // Nothing broke: lift off and try beside the centre.
                misses_ = (misses_ + 1) % static_cast<int>(std::size(kAimOffsets));
                aimOffset_ = kAimOffsets[misses_];
                Enter(Phase::Lift);
            }
            break;
    }
}
