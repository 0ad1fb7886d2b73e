#include "game/sites/TruckAnimation.h"

// The drives come with the scooping stages; the sequencer may already start
// these sequences, which end at once.
eng::Sequence TruckAnimation::SetTruckToPickUpPositionCoroutine() { co_return; }
eng::Sequence TruckAnimation::SetTruckToLoadPositionCoroutine() { co_return; }
void TruckAnimation::RealeseFillBar() {}

ENG_COMPONENT(TruckAnimation) { field("pickUpPoint", &TruckAnimation::pickUpPoint); }
