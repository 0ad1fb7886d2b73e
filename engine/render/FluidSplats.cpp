/*
 * Registers the look of the liquid surface by field name, leaving out the points.
 */
#include "engine/render/FluidSplats.h"

ENG_COMPONENT(eng::FluidSplats) {
    field("radius", &eng::FluidSplats::radius);
    field("color", &eng::FluidSplats::color);
    field("smoothing", &eng::FluidSplats::smoothing);
    field("gloss", &eng::FluidSplats::gloss);
}
