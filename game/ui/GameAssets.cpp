/*
 * Registers the list of particle templates as a designer-set field.
 */
#include "game/ui/GameAssets.h"

ENG_COMPONENT(GameAssets) { field("Particles", &GameAssets::Particles); }
