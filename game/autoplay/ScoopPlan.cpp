#include "game/autoplay/ScoopPlan.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/autoplay/BotRig.h"
#include "game/sites/CollectArea.h"
#include "game/sites/Container.h"
#include "game/sites/DropZone.h"
#include "game/tools/CollactableRock.h"
#include "game/tools/Scoop.h"

namespace {
// Past the outermost lumps, so the bucket's edge takes them too.
constexpr float kOvershootDegrees = 3.0f;
// Clearance of the bucket over the truck's bed when it swings across.
constexpr float kBedClearance = 1.3f;
// A pass that takes this long (a slow swing through a deep pile) ends there.
constexpr float kDigSeconds = 4.0f;
// Pushes take a few frames to reach the arm: a stop is judged only after this long.
constexpr float kSettleSeconds = 0.6f;
// Time for the lumps to fall out of the opened bucket.
constexpr float kEmptySeconds = 0.8f;

float HorizontalDistance(eng::Vector3 a, eng::Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

template <class T>
T* Preferred(bool (*chosen)(T*)) {
    T* pick = nullptr;
    for (T* t : eng::FindObjectsOfType<T>(false))
        if (!pick || chosen(t)) pick = t;
    return pick;
}

/// Inside the pit's trigger box, as seen from above.
bool InPit(CollectArea& area, eng::Vector3 point) {
    const eng::BoxCollider* box = area.GetComponent<eng::BoxCollider>();
    if (!box) return HorizontalDistance(point, area.transform()->position()) < 1.5f;
    eng::Vector3 local = area.transform()->InverseTransformPoint(point) - box->center;
    return std::fabs(local.x) <= box->size.x * 0.5f && std::fabs(local.z) <= box->size.z * 0.5f;
}

}  // namespace

void ScoopPlan::Enter(Phase next) {
    phase_ = next;
    phaseSeconds_ = 0.0f;
    steadyFrames_ = 0;
}

bool ScoopPlan::ReadSite(BotRig& rig) {
    CollectArea* area = Preferred<CollectArea>([](CollectArea* a) { return a->IsActive(); });
    DropZone* drop = Preferred<DropZone>([](DropZone* d) { return d->isSetupValue(); });
    if (!area || !drop) return false;
    const eng::Vector3 pit = area->transform()->position();
    const eng::Vector3 zone = drop->transform()->position();
    dropAngle_ = rig.AngleOf(zone);

    // The lumps a player sees still lying in the pit (those spilt beside it are lost to it).
    const float mid = rig.AngleOf(pit);
    pitMid_ = mid;
    float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
    for (CollactableRock* rock : eng::FindObjectsOfType<CollactableRock>(false)) {
        if (rock->isInTruck || !InPit(*area, rock->transform()->position())) continue;
        eng::Vector3 p = rock->transform()->position();
        float d = std::remainder(rig.AngleOf(p) - mid, 360.0f);
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    if (lo > hi) lo = hi = 0.0f;
    pitFrom_ = mid + lo - kOvershootDegrees;
    pitTo_ = mid + hi + kOvershootDegrees;

    // High enough to clear the bed of the truck nearest the drop zone.
    float bed = zone.y;
    float nearest = std::numeric_limits<float>::max();
    for (Container* c : eng::FindObjectsOfType<Container>(false)) {
        float d = HorizontalDistance(c->transform()->position(), zone);
        if (d < nearest) nearest = d, bed = c->transform()->position().y;
    }
    carryHeight_ = std::max(bed, pit.y + 1.0f) + kBedClearance;
    return true;
}

bool ScoopPlan::HeightSettled(BotRig& rig) {
    float h = rig.ToolTip().y;
    steadyFrames_ = std::fabs(h - lastHeight_) < 0.002f ? steadyFrames_ + 1 : 0;
    lastHeight_ = h;
    return steadyFrames_ >= 12;
}

bool ScoopPlan::SwingStalled(BotRig& rig) {
    float angle = rig.ToolAngle();
    stalledFrames_ = std::fabs(angle - lastAngle_) < 0.01f ? stalledFrames_ + 1 : 0;
    lastAngle_ = angle;
    if (stalledFrames_ < 20) return false;
    stalledFrames_ = 0;
    return true;
}

bool ScoopPlan::SwitchBucket(BotRig& rig, Scoop& scoop, bool shut) {
    if (LeverStep(rig)) return false;
    if (scoop.IsActive() == shut) return true;
    FlipLever(rig);
    return false;
}

void ScoopPlan::Step(BotRig& rig) {
    Scoop* scoop = dynamic_cast<Scoop*>(rig.Tool());
    if (!scoop || !ReadSite(rig)) {
        rig.LetGo();
        return;
    }
    phaseSeconds_ += eng::Time::deltaTime();
    const float height = rig.ToolTip().y;
    switch (phase_) {
        case Phase::Raise:  // a bucket left shut (a resumed day) is opened first, high up
            if (!SwitchBucket(rig, *scoop, false)) return;
            rig.Stick(1.0f, 0.0f);
            if (height >= carryHeight_ || (phaseSeconds_ > kSettleSeconds && HeightSettled(rig))) Enter(Phase::ToPit);
            return;
        case Phase::ToPit: {
            float swing = rig.SwingTowards(towardsEnd_ ? pitFrom_ : pitTo_, 6.0f);
            rig.Stick(height < carryHeight_ ? 0.6f : 0.0f, swing);
            if (swing == 0.0f) Enter(Phase::Lower);
            return;
        }
        case Phase::Lower:
            rig.Stick(-1.0f, 0.0f);
            if ((phaseSeconds_ > kSettleSeconds && HeightSettled(rig)) || scoop->clayAmount() > 0.05f) Enter(Phase::Dig);
            return;
        case Phase::Dig: {
            // Pressed down all the time, dragged from one end of the lumps to the other.
            // One pass along the lumps fills the mouth; an end wall may stop it short of the end.
            float swing = rig.SwingTowards(towardsEnd_ ? pitTo_ : pitFrom_, 4.0f);
            bool passDone = swing == 0.0f || SwingStalled(rig);
            rig.Stick(-1.0f, passDone ? 0.0f : swing);
            if (passDone || scoop->IsHandFull() || phaseSeconds_ > kDigSeconds) {
                towardsEnd_ = !towardsEnd_;
                Enter(Phase::Shut);
            }
            return;
        }
        case Phase::Shut:
            if (SwitchBucket(rig, *scoop, true)) Enter(Phase::Lift);
            return;
        case Phase::Lift:
            // Up over the middle of the pit, clear of its end walls.
            rig.Stick(1.0f, rig.SwingTowards(pitMid_, 6.0f));
            if (height >= carryHeight_ || (phaseSeconds_ > kSettleSeconds && HeightSettled(rig))) Enter(Phase::ToDrop);
            return;
        case Phase::ToDrop: {
            float swing = rig.SwingTowards(dropAngle_, 6.0f);
            rig.Stick(height < carryHeight_ ? 0.6f : 0.0f, swing);
            if (swing == 0.0f) Enter(Phase::Open);
            return;
        }
        case Phase::Open:
            if (SwitchBucket(rig, *scoop, false)) Enter(Phase::Empty);
            return;
        case Phase::Empty:
            rig.LetGo();
            if (phaseSeconds_ > kEmptySeconds) Enter(Phase::ToPit);
            return;
    }
}
