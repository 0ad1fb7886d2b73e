#pragma once
#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"

/// Eases its object back to the local rotation it had on its first frame
/// while a target is farther away than a threshold; near the target (or
/// without one) whatever else turns the object keeps it turned.
class LookAt : public eng::Behaviour {
    ENG_REFLECTED(LookAt);

public:
    /// World units beyond which the object returns to its start rotation.
    float rotateStartDistance = 3.0f;

    void Start() override;
    void Update() override;

    /// Sets the target whose distance is watched.
    void SetDireciton(eng::Transform* target);
    eng::Quaternion StartLocalRotation() const { return startLocalRotation; }

private:
    eng::Ref<eng::Transform> target;
    eng::Quaternion startLocalRotation;
};
