#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"

/// Keeps the handle consoles (children of the camera) on the screen on narrow
/// screens: their sideways distance from the view's centre shrinks with the
/// screen's aspect below `referenceAspect`, so a 4:3 tablet shows them where
/// a 16:9 phone does. Which side each console is on (a left-handed swap by HandlesLayout)
/// is left as it is.
class HandlesScreenFit : public eng::Behaviour {
    ENG_REFLECTED(HandlesScreenFit);

public:
    std::vector<eng::Ref<eng::Transform>> consoles;
    /// Width over height the consoles' positions were laid out for.
    float referenceAspect = 16.0f / 9.0f;

    void Start() override;
    void LateUpdate() override;

    /// How far out the consoles sit at an aspect, as a share of their laid-out distance.
    float SpreadFor(float aspect) const;

private:
    std::vector<float> baseDistance;
};
