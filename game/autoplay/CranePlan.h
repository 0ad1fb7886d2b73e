#pragma once
#include "game/autoplay/LiftPlan.h"

/// The crane stage: lower the open claw over a load, shut it with the lever
/// (it takes only what came into its open jaws), and open it over a free area.
class CranePlan final : public LiftPlan {
public:
    CranePlan();
};
