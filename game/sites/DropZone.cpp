#include "game/sites/DropZone.h"

#include "game/tools/HandDefault.h"

void DropZone::Setup(HandDefault* tool) {
    scoop = tool;
    isSetup = true;
}

void DropZone::Realese() {
    scoop.Reset();
    isSetup = false;
}

ENG_COMPONENT(DropZone) {}
