#include "game/flow/RestartScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/flow/GameManager.h"

ENG_COMPONENT(RestartScene) {}

void RestartScene::Start() {
    auto* button = GetComponent<eng::Button>();
    if (!button) {
        eng::Log::Error("RestartScene: no Button on this object", this);
        return;
    }
    button->OnClick.Add(this, &RestartScene::OnClick);
}

void RestartScene::OnClick() {
    if (isloaded) return;
    isloaded = true;
    auto* game = Corvane::Games::Managers::GameManager::Instance();
    if (!game) {
        eng::Log::Error("RestartScene: no GameManager in the loaded scenes (start from the boot scene)", this);
        return;
    }
    game->LoadCurrentLevelScene();
}
