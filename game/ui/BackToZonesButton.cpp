/*
 * Sends the player back to the zones on a click, through the running GameManager or else through
 * the boot scene. Start subscribes to the button and to the static pause event, and OnDestroy
 * undoes both. A flag set by the first click holds off further ones while a load is under way.
 */
#include "game/ui/BackToZonesButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/flow/GameManager.h"
#include "game/flow/GamePause.h"

using Corvane::Games::Managers::GameManager;

ENG_COMPONENT(BackToZonesButton) {}

namespace {
constexpr int kBootScene = 0;
}

void BackToZonesButton::Start() {
    auto* button = GetComponent<eng::Button>();
    if (!button) {
        eng::Log::Error("BackToZonesButton: no Button on this object", this);
        return;
    }
    button->OnClick.Add(this, &BackToZonesButton::OnClick);
    GamePause::OnPauseChanged.Add(this, &BackToZonesButton::OnPauseChanged);
}

void BackToZonesButton::OnDestroy() {
    if (auto* button = GetComponent<eng::Button>()) button->OnClick.Remove(this, &BackToZonesButton::OnClick);
    // The event outlives the scene, so a subscription left behind would call a destroyed button.
    GamePause::OnPauseChanged.Remove(this, &BackToZonesButton::OnPauseChanged);
}

void BackToZonesButton::OnClick() {
    if (isRequested) return;
    isRequested = true;
    if (GameManager* game = GameManager::Instance()) {
        eng::Log::Info("Back to the zones");
        game->LoadCurrentLevelScene();
        return;
    }
    eng::Log::Info("Back to the zones through the boot scene (no GameManager is running)");
    // A load that fails at once clears the flag, so the player can click again.
    if (eng::SceneManager::LoadSceneAsync(kBootScene)->failed()) isRequested = false;
}

// The pause notice is static, so it reaches the button while it is hidden too.
void BackToZonesButton::OnPauseChanged(bool paused) { gameObject()->SetActive(!paused); }
