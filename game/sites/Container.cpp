/*
 * Turns lumps entering the truck bed's trigger into children of the truck, progress on the shared
 * bar and a full report. Setup must run before the bar can move, because it fixes the capacity and
 * fetches the bar from the HUD; with no HUD, lumps are still taken and counted. The list of held
 * lumps and the running count are separate state, and emptying the bed touches only the first.
 */
#include "game/sites/Container.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/feedback/SoundBank.h"
#include "game/tools/CollactableRock.h"
#include "game/ui/FillBar.h"
#include "game/ui/UIManager.h"

using Corvane::Games::Managers::UIManager;

void Container::Start() { containerObjects.clear(); }

void Container::Setup(int newCapacity) {
    capacity = newCapacity;
    UIManager* ui = UIManager::Instance();
    fillbar = ui ? ui->fillBar.get() : nullptr;
    if (fillbar) fillbar->SetupFillBar(static_cast<float>(capacity));
}

void Container::RealeseFillBar() { fillbar.Reset(); }

void Container::CleanContainerObjects() {
    for (const auto& go : containerObjects)
        if (go) eng::Destroy(go.get());
    containerObjects.clear();
    isFull = false;
}

void Container::OnTriggerEnter(eng::Collider* other) {
    if (!other) return;
    eng::GameObject* go = other->gameObject();
    CollactableRock* rock = go->GetComponent<CollactableRock>();
    // A lump counts once in its life, in whichever truck it lands first.
    if (!rock || rock->isInTruck) return;
    if (rock->rb) rock->rb->isKinematic = false;
    go->transform()->SetParent(transform(), true);
    rock->isInTruck = true;
    // CleanContainerObjects destroys each entry, so the list holds an object at most once.
    if (std::none_of(containerObjects.begin(), containerObjects.end(), [go](const auto& o) { return o.get() == go; }))
        containerObjects.emplace_back(go);
    currentRock += 1;
    SoundBank::PlayAt("ClayThud", go->transform()->position());
    if (fillbar) fillbar->UpdateFillBar(static_cast<float>(currentRock));
    // The test is strict: with a capacity of 100 the 100th lump fills the bar and the 101st raises
    // the event. The flag is set before raising, so listeners already see a full container.
    if (currentRock > capacity && !isFull) {
        isFull = true;
        OnContainerFull.Raise();
    }
}

ENG_COMPONENT(Container) { field("capacity", &Container::capacity); }
