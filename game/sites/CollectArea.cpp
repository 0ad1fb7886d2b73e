#include "game/sites/CollectArea.h"

#include "game/tools/HandDefault.h"

// The lump counting arrives with the scoop; until then the sequencer's calls
// arm and disarm an area that reports nothing.
void CollectArea::SetupFillBar(HandDefault*) {}
void CollectArea::CalculateArea() {}
void CollectArea::RealeseFillBar() {}

ENG_COMPONENT(CollectArea) { field("isActive", &CollectArea::isActive); }
