#include "game/sites/ConcrateAreaManager.h"

// Pouring and measuring come with the concrete pourer.
void ConcrateAreaManager::Setup() { isSetup = true; }
void ConcrateAreaManager::Realese() { isSetup = false; }

ENG_COMPONENT(ConcrateAreaManager) {}
