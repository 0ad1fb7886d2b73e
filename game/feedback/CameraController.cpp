/*
 * Finds two cameras by object name and chooses between them by priority: the shown one gets 13,
 * the others 10. The level-start event switches to the digger view, and other code calls the
 * public methods to switch back or to shake the view. The end camera is the same object as the
 * start camera, which makes the order of the priority calls matter.
 */
#include "game/feedback/CameraController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ui/UIManager.h"

ENG_COMPONENT(CameraController) {}

using Corvane::Games::Managers::UIManager;

namespace {

// The lookup depends on the exact object name. A miss is logged and returned as null, and the
// later calls then skip that camera.
eng::GameObject* FindCameraObject(const char* name, const eng::Object* context) {
    eng::GameObject* go = eng::GameObject::Find(name);
    if (!go) eng::Log::Error(std::string("CameraController: no active object \"") + name + "\" in the scene", context);
    return go;
}

}  // namespace

void CameraController::Start() {
    if (eng::GameObject* start = FindCameraObject("GameStartCamera", this)) gameStartCamera = start->GetComponent<eng::VirtualCamera>();
    eng::GameObject* digger = FindCameraObject("DiggerCamera", this);
    if (digger) gameFpsCamera = digger->GetComponent<eng::VirtualCamera>();
    gameEndCamera = gameStartCamera;
    if (digger) impulseSource = digger->GetComponent<eng::ImpulseSource>();
    // Only the overview is raised here; the digger camera keeps its scene priority until the first
    // switch.
    SetPriority(gameStartCamera, kShownPriority);
    if (UIManager* ui = UIManager::Instance()) {
        ui->OnLevelStart.Add(this, &CameraController::SetActiveGameCamera);
        subscribed_ = true;
    } else {
        eng::Log::Error("CameraController: no UIManager in the scene; the start tap will not switch cameras", this);
    }
}

void CameraController::OnDestroy() {
    // Set only when Start found a manager, so there is nothing to remove otherwise.
    if (!subscribed_) return;
    if (UIManager* ui = UIManager::Instance()) ui->OnLevelStart.Remove(this, &CameraController::SetActiveGameCamera);
}

void CameraController::SetPriority(const eng::Ref<eng::VirtualCamera>& camera, int priority) {
    if (camera) camera->SetPriority(priority);
}

// The end camera is the start camera, so the overview ends at the shown priority.
void CameraController::SetActiveGameEndCamera() {
    SetPriority(gameStartCamera, kHiddenPriority);
    // Must follow the line above: both write to the same camera, and the reverse order would leave
    // it at 10.
    SetPriority(gameEndCamera, kShownPriority);
    SetPriority(gameFpsCamera, kHiddenPriority);
}

void CameraController::SetActiveGameCamera() {
    SetPriority(gameStartCamera, kHiddenPriority);
    SetPriority(gameEndCamera, kHiddenPriority);
    SetPriority(gameFpsCamera, kShownPriority);
}

void CameraController::GenerateImpulse() {
    if (impulseSource) impulseSource->GenerateImpulse({0, -1, 0});
}
