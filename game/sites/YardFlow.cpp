#include "game/sites/YardFlow.h"

#include "engine/camera/VirtualCameraSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Sequence.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/digger/CircleJoyStick.h"
#include "game/digger/FullButton.h"
#include "game/digger/JoyStickVertical.h"
#include "game/digger/UIDiggerInputController.h"
#include "game/feedback/CameraController.h"
#include "game/sites/ChestManager.h"
#include "game/sites/FillArea.h"
#include "game/sites/FillAreaManager.h"
#include "game/ui/FillBar.h"
#include "game/ui/UIManager.h"

using Corvane::Games::Managers::UIManager;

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
    // The pads and the stick models would cover the start screen's lines; they come with the start tap.
    if (UIManager* ui = UIManager::Instance()) {
        ui->OnLevelStart.Add(this, &YardFlow::ShowSticks);
        waitForStart = true;
        SetStickModelsShown(false);
    }
}

void YardFlow::Update() {
    // The controller hides its widgets on its own first frame; with no HUD to
    // start from, show them on the frame after.
    if (!sticksShown && !waitForStart) ShowSticks();
    // The holes' bars are drawn over the world, the chest in front of the camera
    // included; once the reward is out the work they measure is done.
    ChestManager* c = chest.get();
    if (!holeBarsHidden && c && (c->LastChest() || c->LastCoin())) HideHoleBars();
}

void YardFlow::HideHoleBars() {
    holeBarsHidden = true;
    for (FillArea* hole : eng::FindObjectsOfType<FillArea>(false))
        if (FillBar* bar = hole->Bar()) bar->gameObject()->SetActive(false);
}

void YardFlow::ShowSticks() {
    sticksShown = true;
    SetStickModelsShown(true);
    if (UIDiggerInputController* c = controller.get()) c->SetActive(true);
}

void YardFlow::SetStickModelsShown(bool shown) {
    UIDiggerInputController* c = controller.get();
    if (!c) return;
    if (JoyStickVertical* v = c->ThreeDVerticalJoystick.get()) v->gameObject()->SetActive(shown);
    if (CircleJoyStick* o = c->ThreeDCircleJoystick.get()) o->gameObject()->SetActive(shown);
}

void YardFlow::OnDestroy() {
    if (FillAreaManager* holes = FillAreaManager::Instance()) holes->OnComplateAllFillAreas.Remove(this, &YardFlow::OfferChest);
    if (eng::Button* b = takeButton.get()) b->OnClick.Remove(this, &YardFlow::TakeChest);
    if (eng::Button* b = leaveButton.get()) b->OnClick.Remove(this, &YardFlow::LeaveChest);
    if (UIManager* ui = UIManager::Instance()) ui->OnLevelStart.Remove(this, &YardFlow::ShowSticks);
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
    StartSequence(BackToDigging(kBackToDiggingAfterTake));
}
void YardFlow::LeaveChest() {
    if (ChestManager* c = chest.get()) c->Dump();
    StartSequence(BackToDigging(kBackToDiggingAfterLeave));
}

eng::Sequence YardFlow::BackToDigging(float seconds) {
    // The yard is free digging: once the reward is settled the view returns to
    // the digger and the pads come back, and the holes take more clay still.
    co_await eng::WaitSeconds(seconds);
    if (CameraController* cameras = CameraController::Instance()) cameras->SetActiveGameCamera();
    if (UIDiggerInputController* c = controller.get()) c->SetActive(true);
}
