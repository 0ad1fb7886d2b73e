/*
 * Calls Services::Update as each frame begins, from a world system that Ensure adds only where
 * none exists.
 */
#include "engine/services/ServicePump.h"

#include "engine/core/World.h"
#include "engine/services/Services.h"

namespace eng {

void ServicePump::BeginFrame() { Services::Update(); }

void ServicePump::Ensure() {
    if (World* w = World::CurrentOrNull(); w && !w->FindSystem<ServicePump>()) w->GetSystem<ServicePump>();
}

}  // namespace eng
