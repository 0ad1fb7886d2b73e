#include "game/autoplay/MagnetPlan.h"

namespace {
// The magnet takes a load on the next physics step after it is switched on;
// a second off-and-on wakes one that lay asleep in its reach.
constexpr LiftTiming kMagnetTiming{/*grabWaitSeconds=*/1.0f, /*reopenSeconds=*/0.3f};
}  // namespace

MagnetPlan::MagnetPlan() : LiftPlan(kMagnetTiming) {}
