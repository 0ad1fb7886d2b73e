/*
 * Guides the player to the dumping spot with two markers: the zone's own arrow and the shared
 * screen-edge indicator. Setup subscribes to the tool's finished switches, which drive both
 * markers, while Update corrects only the arrow each frame from the tool's state. Realese undoes
 * the subscription and releases the indicator.
 */
#include "game/sites/DropZone.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/tools/HandDefault.h"
#include "game/ui/ArrowIndicator.h"

void DropZone::Awake() {
    if (eng::Transform* arrow = transform()->Find("Arrow"))
        arrowMeshRenderer = arrow->gameObject()->GetComponentInChildren<eng::MeshRenderer>(true);
    ShowArrow(false);
}

eng::GameObject* DropZone::ArrowHolder() const {
    if (!arrowMeshRenderer) return nullptr;
    eng::Transform* parent = arrowMeshRenderer->transform()->parent();
    return parent ? parent->gameObject() : nullptr;
}

void DropZone::ShowArrow(bool visible) {
    if (eng::GameObject* holder = ArrowHolder()) holder->SetActive(visible);
}

void DropZone::Update() {
    // After Setup with a null tool the arrow is left as it was.
    if (!isSetup || !scoop) return;
    ShowArrow(scoop->handIsActive);
}

void DropZone::Setup(HandDefault* tool) {
    isSetup = true;
    if (ArrowIndicator* indicator = ArrowIndicator::Instance()) indicator->SetIndicators(arrowMeshRenderer.get());
    scoop = tool;
    if (tool) tool->OnHandCompletedSwitch.Add(this, &DropZone::SetActiveArrow);
}

void DropZone::SetActiveArrow(bool active) {
    ArrowIndicator* indicator = ArrowIndicator::Instance();
    // The arrow is switched before the indicator is checked, so it works in a scene that has none.
    ShowArrow(active);
    if (!indicator) return;
    if (active) {
        indicator->IsActive = true;
        indicator->SetIndicators(arrowMeshRenderer.get());
    } else {
        indicator->RealeseIndicators();
    }
}

void DropZone::Realese() {
    if (ArrowIndicator* indicator = ArrowIndicator::Instance()) indicator->RealeseIndicators();
    ShowArrow(false);
    // Removes the handler Setup added; the stored tool must still be the same one for this to
    // match.
    if (scoop) scoop->OnHandCompletedSwitch.Remove(this, &DropZone::SetActiveArrow);
}

ENG_COMPONENT(DropZone) {}
