#include "game/autoplay/ConcratePlan.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fluid/FluidEmitter.h"
#include "game/autoplay/BotRig.h"
#include "game/autoplay/BotScene.h"
#include "game/sites/ConcrateAreaManager.h"
#include "game/tools/HandDefault.h"

namespace {
// Close enough over the form to switch on, in degrees and metres.
constexpr float kAimDegrees = 2.0f;
constexpr float kHeightSlack = 0.08f;

eng::FluidEmitter* NozzleOf(HandDefault* tool) { return tool ? tool->GetComponentInChildren<eng::FluidEmitter>(true) : nullptr; }
}  // namespace

bool ConcratePlan::FindForm(BotRig& rig) {
    ConcrateAreaManager* area = eng::FindObjectOfType<ConcrateAreaManager>();
    eng::GameObject* surface = area ? BotScene::ChildNamed(area->gameObject(), "ConcratePivot") : nullptr;
    if (!surface) return false;
    area_ = area;
    // The rising surface starts on the floor in the middle of the form.
    center_ = surface->transform()->position();
    formAngle_ = rig.AngleOf(center_);
    return true;
}

float ConcratePlan::LiftTowardsPourHeight(BotRig& rig) const {
    eng::FluidEmitter* nozzle = NozzleOf(rig.Tool());
    if (!nozzle) return 0.0f;
    float error = kPourHeight - (nozzle->transform()->position().y - center_.y);
    if (std::fabs(error) <= kHeightSlack) return 0.0f;
    // Eased near the height; the dead zone swallows anything below 0.15.
    float cmd = std::clamp(error * 2.0f, -1.0f, 1.0f);
    return std::fabs(cmd) < 0.3f ? std::copysign(0.3f, cmd) : cmd;
}

void ConcratePlan::Step(BotRig& rig) {
    if (!found_) found_ = FindForm(rig);
    if (LeverStep(rig)) return;
    if (!found_) {
        rig.LetGo();
        return;
    }
    float swing = rig.SwingTowards(formAngle_, 6.0f);
    float lift = LiftTowardsPourHeight(rig);
    bool inPlace = swing == 0.0f && lift == 0.0f;
    float aimError = std::fabs(std::remainder(rig.ToolAngle() - formAngle_, 360.0f));
    if (!rig.LeverOn() && inPlace && aimError <= kAimDegrees) {
        FlipLever(rig);
        return;
    }
    if (inPlace) {
        // Hands off the stick while the stream runs where it should.
        rig.LetGo();
        return;
    }
    rig.Stick(lift, swing);
}
