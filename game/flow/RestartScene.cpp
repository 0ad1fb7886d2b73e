#include "game/flow/RestartScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/SceneManager.h"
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
    // A scene outside the build list (the yard) is no zone: restarting it
    // starts it again rather than taking the player to the zone.
    eng::Scene* scene = eng::SceneManager::activeScene();
    if (scene && scene->buildIndex() < 0 && !scene->path().empty()) {
        if (eng::SceneManager::LoadSceneFile(scene->path())->failed()) isloaded = false;
        return;
    }
    auto* game = Corvane::Games::Managers::GameManager::Instance();
    if (!game) {
        eng::Log::Error("RestartScene: no GameManager in the loaded scenes (start from the boot scene)", this);
        return;
    }
    game->LoadCurrentLevelScene();
}
