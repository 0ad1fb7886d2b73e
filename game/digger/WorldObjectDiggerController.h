#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "game/digger/ArmSelectable.h"
#include "game/digger/Digger.h"

/// Binds the draggable targets on the arm to the rig's joints: a target's
/// fraction poses the boom or the stick, or swings the main shaft at that
/// rate. Sits beside Digger; a target left empty is not bound.
class WorldObjectDiggerController : public eng::Behaviour {
    ENG_REFLECTED(WorldObjectDiggerController);

public:
    eng::Ref<ArmSelectable> primalArmTarget;
    eng::Ref<ArmSelectable> secondaryArmTarget;
    /// Not bound to anything.
    eng::Ref<ArmSelectable> handArmTarget;
    eng::Ref<ArmSelectable> mainArmTarget;

    void Start() override;
    void OnDestroy() override;

private:
    void PosePrimal(float value);
    void PoseSecondary(float value);
    void SwingShaft(float value);

    eng::Ref<Digger> digger;
    int primalToken = 0, secondaryToken = 0, mainToken = 0;
};
