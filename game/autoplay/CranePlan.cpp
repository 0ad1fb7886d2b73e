#include "game/autoplay/CranePlan.h"

namespace {
// The jaws snap the load up as they shut, so a short wait tells; opening for a
// second try takes 0.75 s, and the claw must stand open before it shuts again.
constexpr LiftTiming kCraneTiming{/*grabWaitSeconds=*/0.4f, /*reopenSeconds=*/0.85f};
}  // namespace

CranePlan::CranePlan() : LiftPlan(kCraneTiming) {}
