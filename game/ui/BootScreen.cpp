#include "game/ui/BootScreen.h"

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "game/flow/GameManager.h"

ENG_COMPONENT(BootScreen) {
    field("loadingBar", &BootScreen::loadingBar);
    field("fillSpeed", &BootScreen::fillSpeed);
}

void BootScreen::Start() {
    if (loadingBar) loadingBar->SetFillAmount(0.0f);
}

void BootScreen::Update() {
    auto* game = Corvane::Games::Managers::GameManager::Instance();
    // A held-back load waits at 0.9 until the boot screen has had its time; show that as full.
    float target = game ? eng::Mathf::Clamp01(game->loadProgress() / 0.9f) : 0.0f;
    shown_ = eng::Mathf::MoveTowards(shown_, target, fillSpeed * eng::Time::deltaTime());
    if (loadingBar) loadingBar->SetFillAmount(shown_);
}
