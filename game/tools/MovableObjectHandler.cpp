#include "game/tools/MovableObjectHandler.h"

// Carrying and placing come with the magnet and the claw.
void MovableObjectHandler::Setup() { isSetup = true; }
void MovableObjectHandler::Realese() { isSetup = false; }

ENG_COMPONENT(MovableObjectHandler) {}
