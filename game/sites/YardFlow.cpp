#include "game/sites/YardFlow.h"

#include "engine/core/GameObject.h"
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

void YardFlow::OfferChest() {
    if (ChestManager* c = chest.get()) c->SpawnChest();
}
void YardFlow::TakeChest() {
    if (ChestManager* c = chest.get()) c->Take();
}
void YardFlow::LeaveChest() {
    if (ChestManager* c = chest.get()) c->Dump();
}
