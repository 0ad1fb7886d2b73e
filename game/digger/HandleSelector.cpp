#include "game/digger/HandleSelector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/digger/LeverHandle.h"

eng::Event<HandleType> HandleSelector::HandleSelect;
bool HandleSelector::IsLeverActionInProgress = false;

ENG_COMPONENT(HandleSelector) { field("handleLayerMask", &HandleSelector::handleLayerMask); }

ENG_ENUM(HandleType) {
    value("None", HandleType::None);
    value("Lever", HandleType::Lever);
    value("Joystick", HandleType::Joystick);
}

void HandleSelector::Awake() {
    // Static flags outlive the scene that set them.
    IsLeverActionInProgress = false;
    cam = eng::Camera::main();
}

void HandleSelector::Update() {
    if (eng::Input::GetMouseButtonDown(0)) {
        LeverHandle::IsTapInProgress = false;
        if (eng::GameObject* hit = HandleUnderPointer()) {
            if (hit->name().find("Joy") != std::string::npos) {
                HandleSelect.Raise(HandleType::Joystick);
            } else {
                // The lever stays put until the tool has finished the last flip;
                // its release this frame is swallowed with the press.
                if (IsLeverActionInProgress) return;
                HandleSelect.Raise(HandleType::Lever);
                LeverHandle::IsTapInProgress = true;
            }
        }
    }
    if (eng::Input::GetMouseButtonUp(0)) HandleSelect.Raise(HandleType::None);
}

eng::GameObject* HandleSelector::HandleUnderPointer() {
    // A camera enabled after this selector was created is picked up on the first press.
    if (!cam) cam = eng::Camera::main();
    if (!cam) return nullptr;
    eng::Vector2 p = eng::Input::mousePosition();
    eng::RaycastHit hit;
    if (!eng::Physics::Raycast(cam->ScreenPointToRay({p.x, p.y, 0.0f}), hit, eng::Physics::kInfinity, handleLayerMask))
        return nullptr;
    return hit.collider ? hit.collider->gameObject() : nullptr;
}
