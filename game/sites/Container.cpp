#include "game/sites/Container.h"

void Container::Setup(int newCapacity) { capacity = newCapacity; }

ENG_COMPONENT(Container) { field("capacity", &Container::capacity); }
