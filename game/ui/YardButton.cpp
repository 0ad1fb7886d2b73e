/*
 * Ties a start-screen button to one scene load: Start subscribes to the click and to the HUD's
 * start event, OnClick begins the load, and the load handle it keeps blocks further taps until
 * that load is done.
 */
#include "game/ui/YardButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/AsyncOperation.h"
#include "engine/data/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/flow/StageManager.h"
#include "game/ui/UIManager.h"

using Corvane::Games::Managers::UIManager;

ENG_COMPONENT(YardButton) { field("sceneFile", &YardButton::sceneFile); }

void YardButton::Start() {
    // Tested before any listener is added, so a hidden button has nothing subscribed.
    if (!eng::FindObjectOfType<StageManager>()) {
        Hide();
        return;
    }
    auto* button = GetComponent<eng::Button>();
    if (!button) {
        eng::Log::Error("YardButton: no Button on this object", this);
        return;
    }
    button->OnClick.Add(this, &YardButton::OnClick);
    // The HUD is kept so that OnDestroy can unsubscribe from the same object.
    if ((hud = UIManager::Instance())) hud->OnLevelStart.Add(this, &YardButton::Hide);
}

void YardButton::OnDestroy() {
    if (auto* button = GetComponent<eng::Button>()) button->OnClick.Remove(this, &YardButton::OnClick);
    if (hud) hud->OnLevelStart.Remove(this, &YardButton::Hide);
}

// False before the first tap, when there is no handle yet.
bool YardButton::loading() const { return load && !load->isDone(); }

void YardButton::OnClick() {
    if (loading()) return;
    eng::Log::Info("Opening the yard: " + sceneFile);
    // A failed load has said why in the log and left the player on the start screen.
    load = eng::SceneManager::LoadSceneFile(sceneFile);
}

void YardButton::Hide() { gameObject()->SetActive(false); }
