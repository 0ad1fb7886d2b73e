#include "game/sites/YardScoop.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/digger/DiggerState.h"
#include "game/digger/UIDiggerInputController.h"
#include "game/tools/CollectedClay.h"
#include "game/tools/Scoop.h"

#include <algorithm>

ENG_COMPONENT(YardScoop) {
    field("scoop", &YardScoop::scoop);
    field("controller", &YardScoop::controller);
}

void YardScoop::Start() {
    if (!scoop) scoop = eng::FindObjectOfType<Scoop>(true);
    if (!controller) controller = eng::FindObjectOfType<UIDiggerInputController>(true);
    if (Scoop* s = scoop.get()) s->OnHandCompletedSwitch.Add(this, &YardScoop::OnSwitched);
}

void YardScoop::OnDestroy() {
    if (Scoop* s = scoop.get()) s->OnHandCompletedSwitch.Remove(this, &YardScoop::OnSwitched);
}

void YardScoop::Update() {
    Scoop* s = scoop.get();
    UIDiggerInputController* c = controller.get();
    if (!s || !c) return;
    const bool full = s->IsHandFull();
    if (full == showsFull) return;
    showsFull = full;
    c->SetMode(full ? DiggerState::CannDrop : DiggerState::CanDig);
}

void YardScoop::OnSwitched(bool shut) {
    // The bucket drops its load just before it reports the switch.
    Scoop* s = scoop.get();
    if (shut || !s) return;
    if (CollectedClay* clay = s->GetCollectedClay()) FreeDroppedRocks(*clay);
    s->ResetColledtedClay();
}

void YardScoop::FreeDroppedRocks(CollectedClay& clay) {
    // The loose copies start out inside their level and leave it only when they
    // fall through the bucket's mouth; emptying the load hides the levels, and
    // would hide with them the copies that have not fallen out yet.
    const auto& embedded = clay.embeddedRocks();
    for (const auto& level : clay.levels()) {
        if (!level) continue;
        std::vector<eng::Transform*> children = level->children();
        for (eng::Transform* child : children) {
            bool isEmbedded = std::any_of(embedded.begin(), embedded.end(),
                                          [&](const auto& rb) { return rb && rb->transform() == child; });
            if (!isEmbedded) child->SetParent(nullptr, true);
        }
    }
}
