#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/data/Reflect.h"
#include "game/tools/HandDefault.h"

class Digger;

/// The tool mount at the end of the digger's arm. Carries one tool object per
/// slot and shows the active one; moves between limit objects that are its
/// siblings, so their local positions compare directly with its own.
class Hand : public eng::Behaviour {
    ENG_REFLECTED(Hand);

public:
    /// Local positions of these two bound the horizontal travel.
    eng::Ref<eng::Transform> minimumLocalXZArmTransform;
    eng::Ref<eng::Transform> maximumLocalXZArmTransform;
    /// Local positions of these two bound the lift travel.
    eng::Ref<eng::Transform> minimumLocalYArmTransform;
    eng::Ref<eng::Transform> maximumLocalYArmTransform;
    /// One tool per slot: 0 drill, 1 scoop, 2 magnet, 3 jackhammer, 4 concrete pourer, 5 crane claw.
    std::vector<eng::Ref<HandDefault>> handList;
    /// Slot of the active tool.
    int selectedHandIndex = 0;

    /// Shows only the tool of `selectedHandIndex` and takes the travel directions from the limits.
    void Start() override;

    /// Makes slot `index` the active tool: hides the old one (and clears its
    /// IsActive), shows the new one. Throws eng::ArgumentOutOfRangeException
    /// naming "index" outside the list, changing nothing.
    void SetNewHand(int index);
    /// Horizontal travel at a rate for this frame, held inside the XZ limits.
    void SetXZPosition(float value);
    /// Places the hand at `value` (clamped to [0, 1]) between the XZ limits.
    void SetXZPositionByValue(float value);
    /// Lift travel at a rate for this frame, held inside the lift limits; at 1 the whole range takes a second.
    void SetYPosition(float value);
    /// Where the hand is in its lift travel: 0 at the maximum limit, 1 at the minimum.
    float GetLerpedYValue() const;
    /// Stores the rig that owns this hand.
    void Setup(Digger* owner);
    /// Projection parameter of `value` on the line from `a` to `b`, unclamped.
    static float InverseLerp(eng::Vector3 a, eng::Vector3 b, eng::Vector3 value);

    /// The active tool, or null.
    HandDefault* SelectedHand() const { return selectedHand.get(); }
    /// The rig given to Setup, or null.
    Digger* Owner() const { return digger.get(); }
    eng::Vector3 XZMovementDir() const { return xZMovementDir; }
    eng::Vector3 YMovementDir() const { return yMovementDir; }

private:
    bool HasXZLimits() const;
    bool HasYLimits() const;

    eng::Vector3 xZMovementDir;
    eng::Vector3 yMovementDir;
    eng::Ref<Digger> digger;
    eng::Ref<HandDefault> selectedHand;
    mutable bool missingLimitsLogged = false;
};
