#pragma once
#include "game/autoplay/LiftPlan.h"

/// The magnet stages: lower the magnet onto a load, switch it on with the
/// lever and it pulls the load up at once; switched off over a free area it
/// lets the load fall into place.
class MagnetPlan final : public LiftPlan {
public:
    MagnetPlan();
};
