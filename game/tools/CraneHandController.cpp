/*
 * Rotates two jaw parts about their local z axis with eased tweens, giving the second the mirrored
 * angle.
 */
#include "game/tools/CraneHandController.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

ENG_COMPONENT(CraneHandController) { field("craneHandParts", &CraneHandController::craneHandParts); }

void CraneHandController::Turn(size_t jaw, float z, float seconds) {
    // A list that is too short or an empty entry leaves that jaw still while the other moves.
    if (jaw >= craneHandParts.size() || !craneHandParts[jaw]) return;
    eng::Tween::LocalRotate(craneHandParts[jaw]->transform(), {0.0f, 0.0f, z}, seconds, eng::RotateMode::Fast)
        .SetEase(eng::Ease::OutSine);
}

void CraneHandController::Close() {
    Turn(0, 0.0f, kCloseSeconds);
    Turn(1, 0.0f, kCloseSeconds);
}

void CraneHandController::Open() {
    Turn(0, kOpenAngle, kOpenSeconds);
    Turn(1, -kOpenAngle, kOpenSeconds);
}
