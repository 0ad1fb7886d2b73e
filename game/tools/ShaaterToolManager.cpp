#include "game/tools/ShaaterToolManager.h"

// Shattering comes with the jackhammer.
void ShaaterToolManager::Setup() { isSetup = true; }

ENG_COMPONENT(ShaaterToolManager) {}
