/*
 * Sweeps the running drill back and forth over an angular range while pushing it down. The range
 * is worked out once from the patch's probe points, and each step then steers towards one end.
 */
#include "game/autoplay/DrillPlan.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "game/autoplay/BotRig.h"
#include "game/autoplay/BotScene.h"
#include "game/sites/DigArea.h"
#include "game/tools/HandDefault.h"

namespace {
// Past each end of the patch, so its outer probes get the whole brush.
constexpr float kOvershootDegrees = 4.0f;
}  // namespace

bool DrillPlan::FindPatch(BotRig& rig) {
    DigArea* area = nullptr;
    // The last active area wins; if none is active, the first one found is used.
    for (DigArea* a : eng::FindObjectsOfType<DigArea>())
        if (a->IsActive() || !area) area = a;
    if (!area) return false;
    std::vector<eng::Vector3> probes = BotScene::LeafPlaces(BotScene::ChildNamed(area->gameObject(), "Raycasters"));
    if (probes.empty()) return false;
    // Angles around the pivot, unwrapped around the first so a patch across 180 degrees stays whole.
    float first = rig.AngleOf(probes.front());
    float lo = 0.0f, hi = 0.0f;
    for (const eng::Vector3& p : probes) {
        // Probes at 170, 178 and -175 give offsets 0, 8 and 15, so the sweep runs from 166 to 189.
        // Ends beyond 180 are fine, since SwingTowards folds the difference.
        float d = std::remainder(rig.AngleOf(p) - first, 360.0f);
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    from_ = first + lo - kOvershootDegrees;
    to_ = first + hi + kOvershootDegrees;
    return true;
}

void DrillPlan::Step(BotRig& rig) {
    if (!found_) found_ = FindPatch(rig);
    if (LeverStep(rig)) return;
    HandDefault* drill = rig.Tool();
    if (drill && !drill->IsActive() && !rig.LeverOn()) {
        FlipLever(rig);
        return;
    }
    if (!found_) {
        rig.Stick(-1.0f, 0.0f);
        return;
    }
    float target = towardsEnd_ ? to_ : from_;
    float swing = rig.SwingTowards(target, 3.0f);
    // Zero means the end is reached; the swing back starts on the next step.
    if (swing == 0.0f) towardsEnd_ = !towardsEnd_;
    rig.Stick(-1.0f, swing);
}
