/*
 * Poses an arm link by blending between the world rotations of two marker transforms. Both are
 * read afresh on each call, so a moved marker counts from the next call on.
 */
#include "game/digger/DiggerArm.h"

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"

ENG_COMPONENT(DiggerArm) {
    field("minimumArmTransform", &DiggerArm::minimumArmTransform);
    field("maximumArmTransform", &DiggerArm::maximumArmTransform);
}

void DiggerArm::SetRotation(float value) {
    if (!minimumArmTransform || !maximumArmTransform) {
        eng::Log::Error("DiggerArm " + name() + ": minimumArmTransform and maximumArmTransform must both be set", this);
        return;
    }
    // Out-of-range input stops at an end pose: 1.4 acts as 1.
    float t = eng::Mathf::Clamp01(value);
    transform()->SetRotation(eng::Quaternion::Lerp(minimumArmTransform->rotation(), maximumArmTransform->rotation(), t));
}
