#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"

/// One link of the digger's arm, posed between two end rotations.
class DiggerArm : public eng::Behaviour {
    ENG_REFLECTED(DiggerArm);

public:
    /// Its world rotation is the link's pose at 0.
    eng::Ref<eng::Transform> minimumArmTransform;
    /// Its world rotation is the link's pose at 1.
    eng::Ref<eng::Transform> maximumArmTransform;

    /// Poses the link at `value` (clamped to [0, 1]) between its two end rotations.
    void SetRotation(float value);
};
