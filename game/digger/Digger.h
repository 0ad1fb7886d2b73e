#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"
#include "game/digger/DiggerArm.h"
#include "game/digger/Hand.h"
#include "game/digger/MainShaft.h"
#include "game/ui/IndicatorManager.h"

/// The excavator's root: finds its joints when created and hands them out.
class Digger : public eng::Behaviour {
    ENG_REFLECTED(Digger);

public:
    /// Finds the joints, the indicator set and "PickUpPoint", before any first-frame code runs.
    void Awake() override;

    ::MainShaft* MainShaft() const { return mainShaft.get(); }
    DiggerArm* PrimalArm() const { return primalArm.get(); }
    DiggerArm* SecondaryArm() const { return secondaryArm.get(); }
    ::Hand* Hand() const { return hand.get(); }
    /// The tutorial's six hints on the rig.
    ::IndicatorManager* IndicatorManager() const { return indicatorManager.get(); }
    /// Where the hand goes to swap tools: "PickUpPoint" beside the main shaft.
    eng::Transform* PickUpPoint() const { return pickUpPoint.get(); }

private:
    eng::Ref<::MainShaft> mainShaft;
    eng::Ref<DiggerArm> primalArm;
    eng::Ref<DiggerArm> secondaryArm;
    eng::Ref<::Hand> hand;
    eng::Ref<::IndicatorManager> indicatorManager;
    eng::Ref<eng::Transform> pickUpPoint;
};
