/*
 * Looks up the rig's parts once and keeps references to them for the getters. The main shaft comes
 * first because the arms, hand and indicators are searched for beneath it and the pick-up point
 * beside it; without a shaft they all stay null, so callers must check.
 */
#include "game/digger/Digger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/digger/DiggerState.h"
#include "game/ui/IndicatorManager.h"

ENG_COMPONENT(Digger) {}

ENG_ENUM(DiggerState) {
    value("CanDig", DiggerState::CanDig);
    value("CanEmpty", DiggerState::CanEmpty);
    value("CanFill", DiggerState::CanFill);
    value("CannDrop", DiggerState::CannDrop);
}

void Digger::Awake() {
    // Inactive parts count too: a hidden joint is still the joint.
    mainShaft = GetComponentInChildren<::MainShaft>(true);
    if (!mainShaft) return;
    eng::Log::Info("mainShaft Is " + mainShaft->name(), mainShaft.get());

    eng::GameObject* shaft = mainShaft->gameObject();
    primalArm = shaft->GetComponentInChildren<DiggerArm>(true);
    if (primalArm) {
        eng::Log::Info("primalArm Is " + primalArm->name(), primalArm.get());
        eng::Transform* primal = primalArm->transform();
        // Only the first child of the primal arm is considered, so the order of children in the
        // scene matters here.
        if (primal->childCount() > 0) secondaryArm = primal->GetChild(0)->gameObject()->GetComponent<DiggerArm>();
        if (secondaryArm) eng::Log::Info("secondaryArm Is " + secondaryArm->name(), secondaryArm.get());
    }

    hand = shaft->GetComponentInChildren<::Hand>(true);
    if (hand) {
        eng::Log::Info("hand Is " + hand->name(), hand.get());
        // The arms are already set when the hand receives this digger, but the indicator manager
        // and pick-up point are not found until afterwards.
        hand->Setup(this);
    }

    indicatorManager = shaft->GetComponentInChildren<::IndicatorManager>(true);
    if (eng::Transform* parent = mainShaft->transform()->parent()) pickUpPoint = parent->Find("PickUpPoint");
}
