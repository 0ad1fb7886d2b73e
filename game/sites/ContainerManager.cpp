/*
 * Counts the full reports of the containers below this object and, once there are as many as
 * containers, switches the camera and raises its own event. Awake gathers the list that Start then
 * subscribes to.
 */
#include "game/sites/ContainerManager.h"

#include "engine/core/GameObject.h"
#include "game/feedback/CameraController.h"
#include "game/sites/Container.h"

void ContainerManager::Awake() {
    containers.clear();
    for (Container* c : GetComponentsInChildren<Container>()) containers.emplace_back(c);
}

void ContainerManager::Start() {
    count = 0;
    for (const auto& c : containers)
        if (c) c->OnContainerFull.Add(this, &ContainerManager::OnAnyContainerFulled);
}

void ContainerManager::OnAnyContainerFulled() {
    count += 1;
    // With three containers the first two reports stop here.
    if (count < static_cast<int>(containers.size())) return;
    if (CameraController* cameras = CameraController::Instance()) cameras->SetActiveGameEndCamera();
    OnContainerFulled.Raise();
}

ENG_COMPONENT(ContainerManager) {}
