/*
 * Forwards the fraction reported by each arm target to one joint of the Digger on the same object.
 * Start binds the targets that are set and then puts the rig into its opening pose through the
 * same methods the events use. The tokens kept from binding are what OnDestroy needs to unbind.
 */
#include "game/digger/WorldObjectDiggerController.h"

#include "engine/core/Log.h"

ENG_COMPONENT(WorldObjectDiggerController) {
    field("primalArmTarget", &WorldObjectDiggerController::primalArmTarget);
    field("secondaryArmTarget", &WorldObjectDiggerController::secondaryArmTarget);
    field("handArmTarget", &WorldObjectDiggerController::handArmTarget);
    field("mainArmTarget", &WorldObjectDiggerController::mainArmTarget);
}

void WorldObjectDiggerController::Start() {
    digger = GetComponent<Digger>();
    if (!digger) {
        eng::Log::Error("WorldObjectDiggerController " + name() + ": no Digger on its object", this);
        // Leaves before any binding, so without a Digger the targets have no effect.
        return;
    }
    // A lambda cannot be named again for removal, so the returned token is kept. The lambda
    // captures `this` and must be unbound before the component goes away.
    if (primalArmTarget) primalToken = primalArmTarget->OnAngleChanged.Add([this](float v) { PosePrimal(v); });
    if (secondaryArmTarget) secondaryToken = secondaryArmTarget->OnAngleChanged.Add([this](float v) { PoseSecondary(v); });
    if (mainArmTarget) mainToken = mainArmTarget->OnAngleChanged.Add([this](float v) { SwingShaft(v); });
    // The opening values are applied whether or not a target is bound.
    PosePrimal(0.0f);
    PoseSecondary(0.0f);
    SwingShaft(0.5f);
}

void WorldObjectDiggerController::OnDestroy() {
    if (primalArmTarget) primalArmTarget->OnAngleChanged.RemoveToken(primalToken);
    if (secondaryArmTarget) secondaryArmTarget->OnAngleChanged.RemoveToken(secondaryToken);
    if (mainArmTarget) mainArmTarget->OnAngleChanged.RemoveToken(mainToken);
}

// The joint is looked up on every call, and a rig without it ignores the value.
void WorldObjectDiggerController::PosePrimal(float value) {
    if (digger && digger->PrimalArm()) digger->PrimalArm()->SetRotation(value);
}

void WorldObjectDiggerController::PoseSecondary(float value) {
    if (digger && digger->SecondaryArm()) digger->SecondaryArm()->SetRotation(value);
}

void WorldObjectDiggerController::SwingShaft(float value) {
    if (digger && digger->MainShaft()) digger->MainShaft()->SetRotation(value);
}
