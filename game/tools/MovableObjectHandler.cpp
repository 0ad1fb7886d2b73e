/*
 * Runs the pick-and-place loop of a stage from the events of its objects. Start puts everything at
 * rest and subscribes; Setup opens the areas and highlights the objects. Each pick moves the
 * highlight and the arrow to the free areas, and each placement moves them back to the objects
 * that remain. placedArea is the record of progress: it decides which areas are still free and
 * when the stage is over.
 */
#include "game/tools/MovableObjectHandler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "game/core/Helper.h"
#include "game/flow/StageManager.h"
#include "game/tools/MovableObject.h"
#include "game/tools/MovableObjectRealeseArea.h"
#include "game/ui/ArrowIndicator.h"

namespace {
constexpr float kIndicatorDelay = 3.0f;
constexpr float kNextStageDelay = 2.0f;
// Arrow pose in the target's own axes, applied after the arrow is parented to it.
const eng::Vector3 kArrowLocalPosition{0.0f, 0.5f, -0.5f};
const eng::Vector3 kArrowLocalEuler{90.0f, 0.0f, 0.0f};

void SetSlot(eng::Outline* outline, int slot) {
    if (outline) outline->color = slot;
}
}  // namespace

ENG_COMPONENT(MovableObjectHandler) {
    field("movableObjects", &MovableObjectHandler::movableObjects);
    field("movableObjectArea", &MovableObjectHandler::movableObjectArea);
    field("arrowTemplate", &MovableObjectHandler::arrowTemplate);
}

void MovableObjectHandler::Start() {
    stageManager = StageManager::Instance();
    placedObject.clear();
    placedArea.clear();
    for (auto& area : movableObjectArea) {
        if (!area) continue;
        // Objects place themselves only into colliders with the area tag, so removing it keeps the
        // areas closed until Setup.
        area->gameObject()->SetTag("Untagged");
        SetSlot(area->outline(), kIdleSlot);
    }
    for (auto& object : movableObjects)
        if (object) SetSlot(object->Outline(), kIdleSlot);
    // Subscribing this early is harmless because both handlers return at once until Setup has run.
    Subscribe(true);
    if (arrowTemplate) {
        arrowObject = arrowTemplate.Instantiate();
        if (arrowObject) {
            // Hidden until PointArrowAt is given a target.
            arrowObject->SetActive(false);
            arrowMeshRenderer = arrowObject->GetComponentInChildren<eng::MeshRenderer>(true);
        }
    }
}

void MovableObjectHandler::OnDestroy() { Subscribe(false); }

void MovableObjectHandler::Subscribe(bool on) {
    if (on) {
        subscribed.clear();
        for (auto& object : movableObjects) {
            if (!object) continue;
            object->OnPicked.Add(this, &MovableObjectHandler::OnSomeObjectPicked);
            object->OnPlaced.Add(this, &MovableObjectHandler::OnSomeObjectPlaced);
            subscribed.push_back(object);
        }
        return;
    }
    // Walks the remembered list, so that objects already placed are unsubscribed too.
    for (auto& object : subscribed) {
        if (!object) continue;
        object->OnPicked.Remove(this, &MovableObjectHandler::OnSomeObjectPicked);
        object->OnPlaced.Remove(this, &MovableObjectHandler::OnSomeObjectPlaced);
    }
    subscribed.clear();
}

eng::GameObject* MovableObjectHandler::ArrowObject() const { return arrowObject.get(); }

// An area counts as filled once its placement event was handled; the scene itself is not examined.
bool MovableObjectHandler::IsFilled(const MovableObjectRealeseArea* area) const {
    return std::any_of(placedArea.begin(), placedArea.end(), [&](const auto& a) { return a.get() == area; });
}

void MovableObjectHandler::Setup() {
    for (auto& area : movableObjectArea)
        if (area) area->gameObject()->SetTag(MovableObject::kAreaTag);
    eng::Transform* target = nullptr;
    for (auto& object : movableObjects) {
        if (!object) continue;
        SetSlot(object->Outline(), kNextSlot);
        object->SetIsPlaced(false);
        // Each pass overwrites the target, so the arrow ends up over the last object present: with
        // three objects, the third. It stays null when there are none, which hides the arrow.
        target = object->transform();
    }
    PointArrowAt(target);
    isSetup = true;
    StartSequence(Helper::InvokeAction(
        [] {
            // The indicator is looked up when the delay has passed, not now, so it may appear or
            // vanish in the meantime.
            if (ArrowIndicator* indicator = ArrowIndicator::Instance()) indicator->IsActive = true;
        },
        kIndicatorDelay));
}

// Subscriptions stay in place; the cleared flag alone makes the event handlers ignore what
// follows.
void MovableObjectHandler::Realese() { isSetup = false; }

void MovableObjectHandler::OnSomeObjectPicked(MovableObject* /*object*/) {
    if (!isSetup) return;
    // With a load in hand no other object is the next step, so every object goes back to the idle
    // colour before the free areas light up.
    for (auto& object : movableObjects)
        if (object) SetSlot(object->Outline(), kIdleSlot);
    eng::Transform* target = nullptr;
    for (auto& area : movableObjectArea) {
        if (!area || IsFilled(area.get())) continue;
        SetSlot(area->outline(), kNextSlot);
        // May be null for an area without a child; if that is the last free one, the arrow is
        // hidden while the area's outline still glows.
        target = area->GetTargetTransform();
    }
    PointArrowAt(target);
}

void MovableObjectHandler::OnSomeObjectPlaced(MovableObject* object, eng::GameObject* areaObject) {
    if (!isSetup) return;
    if (auto* area = areaObject ? areaObject->GetComponent<MovableObjectRealeseArea>() : nullptr) placedArea.push_back(area);
    placedObject.push_back(object);
    // Removing the object keeps it from being highlighted again by the loop below or by a later
    // pick.
    std::erase_if(movableObjects, [&](const auto& o) { return o.get() == object; });
    // Closes the area: without its tag, no second object will place itself there.
    if (areaObject) areaObject->SetTag("Untagged");

    eng::Transform* target = nullptr;
    for (auto& remaining : movableObjects) {
        if (!remaining) continue;
        SetSlot(remaining->Outline(), kNextSlot);
        target = remaining->transform();
    }
    for (auto& area : movableObjectArea)
        if (area) SetSlot(area->outline(), kIdleSlot);
    PointArrowAt(target);

    // Areas decide the end, not objects. With two areas and three objects, the first placement
    // gives 1 >= 2 and play goes on; the second gives 2 >= 2 and the stage ends with one object
    // left over.
    if (placedArea.size() >= movableObjectArea.size()) {
        if (ArrowIndicator* indicator = ArrowIndicator::Instance()) indicator->RealeseIndicators();
        StartSequence(Helper::InvokeAction(
            [this] {
                if (stageManager) stageManager->NextSequence();
            },
            kNextStageDelay));
    }
}

void MovableObjectHandler::PointArrowAt(eng::Transform* target) {
    // Runs even without an arrow object; the renderer passed is then null.
    if (ArrowIndicator* indicator = ArrowIndicator::Instance()) indicator->SetIndicators(arrowMeshRenderer.get());
    if (!arrowObject) return;
    arrowObject->SetActive(true);
    if (!target) {
        arrowObject->SetActive(false);
        return;
    }
    eng::Transform* arrow = arrowObject->transform();
    // As a child of the target the arrow follows it when it moves. The local pose set next
    // replaces the one kept from its previous place.
    arrow->SetParent(target, true);
    arrow->SetLocalPosition(kArrowLocalPosition);
    arrow->SetLocalRotation(eng::Quaternion::Euler(kArrowLocalEuler));
}
