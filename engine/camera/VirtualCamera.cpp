/*
 * Enters a virtual camera into the camera system while it is enabled and stamps each enable with a
 * rising number that settles priority ties.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/camera/VirtualCameraSystem.h"
#include "engine/core/World.h"

ENG_COMPONENT(eng::VirtualCamera) { field("priority", &eng::VirtualCamera::priority_); }

namespace eng {

namespace {
// Shared by all virtual cameras and starting at 1, so 0 marks one that was never enabled.
uint64_t nextActivation = 1;
}

bool VirtualCamera::IsLive() const {
    auto* system = World::Current().FindSystem<VirtualCameraSystem>();
    return system && system->liveCamera() == this;
}

void VirtualCamera::OnEnable() {
    activationOrder_ = nextActivation++;
    World::Current().GetSystem<VirtualCameraSystem>().Register(this);
}

void VirtualCamera::OnDisable() {
    // Looks the system up without demanding it, since it may be absent by the time a camera is
    // disabled.
    if (auto* system = World::Current().FindSystem<VirtualCameraSystem>()) system->Unregister(this);
}

}  // namespace eng
