#include "game/sites/YardFlow.h"

#include "engine/camera/VirtualCameraSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Sequence.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/digger/UIDiggerInputController.h"
#include "game/sites/ChestManager.h"
#include "game/sites/FillAreaManager.h"

ENG_COMPONENT(YardFlow) {
    field("controller", &YardFlow::controller);
    field("chest", &YardFlow::chest);
    field("takeButton", &YardFlow::takeButton);
    field("leaveButton", &YardFlow::leaveButton);
}

void YardFlow::Start() {
    if (FillAreaManager* holes = FillAreaManager::Instance()) holes->OnComplateAllFillAreas.Add(this, &YardFlow::OfferChest);
    if (eng::Button* b = takeButton.get()) b->OnClick.Add(this, &YardFlow::TakeChest);
    if (eng::Button* b = leaveButton.get()) b->OnClick.Add(this, &YardFlow::LeaveChest);
}

void YardFlow::Update() {
    // The controller hides its widgets on its own first frame; show them on the frame after.
    if (sticksShown) return;
    sticksShown = true;
    if (UIDiggerInputController* c = controller.get()) c->SetActive(true);
}

void YardFlow::OnDestroy() {
    if (FillAreaManager* holes = FillAreaManager::Instance()) holes->OnComplateAllFillAreas.Remove(this, &YardFlow::OfferChest);
    if (eng::Button* b = takeButton.get()) b->OnClick.Remove(this, &YardFlow::TakeChest);
    if (eng::Button* b = leaveButton.get()) b->OnClick.Remove(this, &YardFlow::LeaveChest);
}

void YardFlow::OfferChest() { StartSequence(OfferChestOnceTheViewSettles()); }

eng::Sequence YardFlow::OfferChestOnceTheViewSettles() {
    // The last hole turns the view to the overview; the chest is placed in front
    // of the camera where it stands when it spawns, so wait for the turn to end.
    co_await eng::NextFrame();
    auto& cameras = eng::World::Current().GetSystem<eng::VirtualCameraSystem>();
    const float giveUpAt = eng::Time::time() + kLongestViewTurn;
    co_await eng::WaitUntil([&cameras, giveUpAt] { return !cameras.isBlending() || eng::Time::time() >= giveUpAt; });
    if (ChestManager* c = chest.get()) c->SpawnChest();
}
void YardFlow::TakeChest() {
    if (ChestManager* c = chest.get()) c->Take();
}
void YardFlow::LeaveChest() {
    if (ChestManager* c = chest.get()) c->Dump();
}
