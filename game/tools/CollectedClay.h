#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"

namespace eng {
class Rigidbody;
class Transform;
}  // namespace eng

/// The visible load of the bucket: a stack of clay levels shown one after
/// another as the fill value grows, with rocks embedded in them that turn
/// into loose rocks when the bucket is switched.
class CollectedClay : public eng::Behaviour {
    ENG_REFLECTED(CollectedClay);

public:
    /// Shows the levels for a fill value from 0 to 1.
    void SetCollectAmount(float value);
    /// Turns the embedded rocks of the shown levels into loose copies and hides them.
    void Drop();
    /// Hides every level and shows every embedded rock again.
    void ResetClay();

    /// How many levels show now.
    int shownLevels() const;
    const std::vector<eng::Ref<eng::Transform>>& levels() const { return collectedClay; }
    const std::vector<eng::Ref<eng::Rigidbody>>& embeddedRocks() const { return rockRBs; }

    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    /// Where an embedded rock sits in its level, taken on the first frame.
    struct RestPose {
        eng::Ref<eng::Transform> parent;
        eng::Vector3 position;
        eng::Quaternion rotation;
    };

    int TopLevel(float value) const;

    float maxCollectedRatio = 100.0f;
    float minCollectedRatio = 0.0f;
    float objectOpenAmount = 0.0f;
    std::vector<eng::Ref<eng::Transform>> collectedClay;
    std::vector<eng::Ref<eng::Rigidbody>> rockRBs;
    std::vector<RestPose> rockRest;  // by index of rockRBs
};
