#include "game/autoplay/LiftPlan.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Outline.h"
#include "game/autoplay/BotRig.h"
#include "game/autoplay/BotScene.h"
#include "game/tools/HandDefault.h"
#include "game/tools/MovableObject.h"
#include "game/tools/MovableObjectRealeseArea.h"

namespace {

// Below this many metres a frame the tool counts as stopped (at the end of its
// travel, or held back by what lies under it).
constexpr float kStillStep = 0.002f;
constexpr int kStillFrames = 6;
// Frames on the mark before the swing counts as done.
constexpr int kAlignedFrames = 3;
// After a lever tap the flip shows on the next frame; look again a little later.
constexpr int kTapSettleFrames = 4;
// A half turn takes 12 s at full swing.
constexpr float kSwingSeconds = 30.0f;
constexpr float kLowerSeconds = 4.0f;
constexpr float kLiftSeconds = 2.5f;
// A swing that turns nothing for this many frames gets a firmer push, up to
// this many times the gentle one.
constexpr int kStuckFrames = 10;
constexpr float kMostPush = 4.0f;
// From opening over an area to seeing the load sit in it.
constexpr float kSettleSeconds = 2.0f;

std::vector<MovableObject*> Loads() {
    std::vector<MovableObject*> out;
    for (MovableObject* o : eng::FindObjectsOfType<MovableObject>())
        if (o->gameObject()->CompareTag(MovableObject::kTag)) out.push_back(o);
    return out;
}

MovableObject* CarriedLoad() {
    for (MovableObject* o : Loads())
        if (o->isPicked) return o;
    return nullptr;
}

/// The areas that show as free: those that glow while a load is carried; an
/// area without an outline shows it by accepting loads at all.
std::vector<MovableObjectRealeseArea*> FreeAreas() {
    std::vector<MovableObjectRealeseArea*> out;
    for (MovableObjectRealeseArea* a : eng::FindObjectsOfType<MovableObjectRealeseArea>()) {
        eng::Outline* outline = a->outline();
        bool free = outline ? outline->slot() == 2 : a->gameObject()->CompareTag(MovableObject::kAreaTag);
        if (free) out.push_back(a);
    }
    return out;
}

/// Unsigned angle between two horizontal directions, in degrees.
float Gap(float a, float b) { return std::fabs(std::remainder(a - b, 360.0f)); }

}  // namespace

void LiftPlan::Enter(Phase phase) {
    phase_ = phase;
    phaseSeconds_ = 0.0f;
    stillFrames_ = 0;
    alignedFrames_ = 0;
    lastHeight_ = std::numeric_limits<float>::quiet_NaN();
}

void LiftPlan::Step(BotRig& rig) {
    phaseSeconds_ += eng::Time::deltaTime();
    switch (phase_) {
        case Phase::Choose: Choose(rig); break;
        case Phase::Approach: Approach(rig); break;
        case Phase::Lower:
            if (!target_ || target_->IsPlaced() || CarriedLoad()) Enter(Phase::Choose);
            else if (MoveUntilStill(rig, -1.0f, kLowerSeconds)) Enter(Phase::Close);
            break;
        case Phase::Close:
            if (LeverAt(rig, true)) Enter(Phase::Confirm);
            break;
        case Phase::Confirm: Confirm(rig); break;
        case Phase::Reopen:
            if (LeverAt(rig, false) && phaseSeconds_ >= timing_.reopenSeconds) Enter(Phase::Close);
            break;
        case Phase::Lift:
            if (!load_ || !load_->isPicked) Enter(Phase::Choose);
            else if (MoveUntilStill(rig, 1.0f, kLiftSeconds)) Enter(Phase::ToArea);
            break;
        case Phase::ToArea: ToArea(rig); break;
        case Phase::LowerLoad:
            if (!load_ || !load_->isPicked) Enter(Phase::Settle);
            else if (MoveUntilStill(rig, -1.0f, kLowerSeconds)) Enter(Phase::Open);
            break;
        case Phase::Open:
            if (LeverAt(rig, false)) Enter(Phase::Settle);
            break;
        case Phase::Settle:
            rig.LetGo();
            if (load_ && load_->IsPlaced()) {
                eng::Log::Info("Autoplay: " + load_->name() + " sits in its place");
                Enter(Phase::Choose);
            } else if (!load_ || phaseSeconds_ > kSettleSeconds) {
                if (load_) eng::Log::Warning("Autoplay: " + load_->name() + " landed outside every free area; taking it again");
                Enter(Phase::Choose);
            }
            break;
    }
}

void LiftPlan::Choose(BotRig& rig) {
    if (MovableObject* carried = CarriedLoad()) {
        load_ = carried;
        area_ = {};
        Enter(Phase::ToArea);
        return;
    }
    // Open before going for a load: the claw takes only what comes into its open jaws.
    if (!LeverAt(rig, false)) return;
    const float toolAngle = rig.ToolAngle();
    MovableObject* best = nullptr;
    int bestMisses = 0;
    float bestGap = 0.0f;
    for (MovableObject* o : Loads()) {
        if (o->IsPlaced() || o->isPicked) continue;
        int misses = misses_[o->name()];
        float gap = Gap(rig.AngleOf(o->transform()->position()), toolAngle);
        if (!best || misses < bestMisses || (misses == bestMisses && gap < bestGap)) {
            best = o;
            bestMisses = misses;
            bestGap = gap;
        }
    }
    if (!best) {
        // Every load sits in its place: the stage is closing.
        rig.LetGo();
        return;
    }
    target_ = best;
    reopened_ = false;
    eng::Log::Info("Autoplay: going for " + best->name());
    Enter(Phase::Approach);
}

void LiftPlan::Approach(BotRig& rig) {
    if (!target_ || target_->IsPlaced() || target_->isPicked) {
        Enter(Phase::Choose);
        return;
    }
    // High first, so the way down onto the load is the same every time.
    if (SwingOver(rig, target_->transform()->position(), HangPoint(rig)) && stillFrames_ >= kStillFrames)
        Enter(Phase::Lower);
    else if (phaseSeconds_ > kSwingSeconds)
        GiveUpOnTarget("could not swing over it");
}

void LiftPlan::Confirm(BotRig& rig) {
    rig.LetGo();
    if (MovableObject* carried = CarriedLoad()) {
        load_ = carried;
        eng::Log::Info("Autoplay: carrying " + carried->name());
        Enter(Phase::Lift);
        return;
    }
    if (phaseSeconds_ < timing_.grabWaitSeconds) return;
    if (!reopened_) {
        // Open and close once more where we are: the claw takes a load that was
        // already in reach only when it opens over it again.
        reopened_ = true;
        Enter(Phase::Reopen);
        return;
    }
    GiveUpOnTarget("nothing came up with the tool");
}

void LiftPlan::ToArea(BotRig& rig) {
    if (!load_ || !load_->isPicked) {
        Enter(Phase::Choose);
        return;
    }
    std::vector<MovableObjectRealeseArea*> free = FreeAreas();
    bool stillFree = false;
    for (MovableObjectRealeseArea* a : free) stillFree = stillFree || a == area_.get();
    if (!stillFree) {
        area_ = {};
        const float loadAngle = rig.AngleOf(load_->transform()->position());
        float bestGap = 0.0f;
        for (MovableObjectRealeseArea* a : free) {
            float gap = Gap(rig.AngleOf(a->transform()->position()), loadAngle);
            if (!area_ || gap < bestGap) {
                area_ = a;
                bestGap = gap;
            }
        }
        if (area_) eng::Log::Info("Autoplay: taking " + load_->name() + " to " + area_->name());
    }
    if (!area_) {
        // Nothing shows as free: hold the load high and wait for the stage to close.
        rig.Stick(rig.Raise(1.0f), 0.0f);
        return;
    }
    if (SwingOver(rig, area_->transform()->position(), load_->transform()->position())) {
        Enter(Phase::LowerLoad);
    } else if (phaseSeconds_ > kSwingSeconds) {
        eng::Log::Warning("Autoplay: cannot swing " + load_->name() + " over " + area_->name() + "; trying again");
        Enter(Phase::ToArea);
    }
}

bool LiftPlan::LeverAt(BotRig& rig, bool on) {
    if (tapping_) {
        if (rig.TapLeverStep()) {
            tapping_ = false;
            tapSettleFrames_ = kTapSettleFrames;
        }
        return false;
    }
    if (tapSettleFrames_ > 0) {
        --tapSettleFrames_;
        return false;
    }
    if (rig.LeverBusy()) return false;
    if (rig.LeverOn() == on) return true;
    rig.LetGo();
    tapping_ = !rig.TapLeverStep();
    return false;
}

bool LiftPlan::MoveUntilStill(BotRig& rig, float up, float limitSeconds) {
    TrackStill(rig);
    rig.Stick(rig.Raise(up), 0.0f);
    return stillFrames_ >= kStillFrames || phaseSeconds_ > limitSeconds;
}

void LiftPlan::TrackStill(BotRig& rig) {
    const float height = rig.ToolTip().y;
    // Counted only while the knob tilts: right after taking hold nothing moves yet.
    stillFrames_ = rig.StickTilted() && std::fabs(height - lastHeight_) < kStillStep ? stillFrames_ + 1 : 0;
    lastHeight_ = height;
}

bool LiftPlan::SwingOver(BotRig& rig, eng::Vector3 point, eng::Vector3 carriedAt) {
    TrackStill(rig);
    // Aim the place the load hangs at, not the tool's own middle.
    const float offset = std::remainder(rig.ToolAngle() - rig.AngleOf(carriedAt), 360.0f);
    const float swing = Firm(rig, rig.SwingTowards(rig.AngleOf(point) + offset));
    alignedFrames_ = swing == 0.0f ? alignedFrames_ + 1 : 0;
    // Swinging with the tool held high keeps it clear of the loads on the ground.
    rig.Stick(rig.Raise(1.0f), swing);
    return alignedFrames_ >= kAlignedFrames;
}

float LiftPlan::Firm(BotRig& rig, float swing) {
    // A gentle push that turns nothing (the player's sensitivity setting eats
    // it) gets firmer, as a player would push harder.
    const float angle = rig.ToolAngle();
    const bool stuck = swing != 0.0f && rig.StickTilted() && Gap(angle, lastAngle_) < 0.01f;
    stuckFrames_ = stuck ? stuckFrames_ + 1 : 0;
    if (stuckFrames_ >= kStuckFrames) {
        push_ = std::min(push_ * 1.5f, kMostPush);
        stuckFrames_ = 0;
    }
    lastAngle_ = angle;
    return std::clamp(swing * push_, -1.0f, 1.0f);
}

eng::Vector3 LiftPlan::HangPoint(BotRig& rig) {
    HandDefault* tool = rig.Tool();
    eng::GameObject* anchor = tool ? BotScene::ChildNamed(tool->gameObject(), "MovableObjectAnchor") : nullptr;
    return anchor ? anchor->transform()->position() : rig.ToolTip();
}

void LiftPlan::GiveUpOnTarget(const char* why) {
    if (target_) {
        eng::Log::Warning("Autoplay: " + target_->name() + ": " + why + "; trying the other loads first");
        ++misses_[target_->name()];
    }
    target_ = {};
    Enter(Phase::Choose);
}
