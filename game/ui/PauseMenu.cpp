/*
 * Pauses the game and moves between the pause, settings and reset panels. Awake finds the panels
 * by name, ties their buttons to handlers and hides them; Update sends the back key to the same
 * handlers. Pause stops time and disables the handle selectors, and Resume undoes both, so other
 * handlers that leave the menu go through Resume.
 */
#include "game/ui/PauseMenu.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/digger/HandleSelector.h"
#include "game/flow/GamePause.h"
#include "game/flow/ProgressReset.h"

ENG_COMPONENT(PauseMenu) {}

namespace {
// Searches depth first: everything under one child is tried before its next sibling, and the root
// itself is not compared. A null root gives null, so a missing panel ends as logged errors in
// Bind.
eng::GameObject* Below(eng::GameObject* root, const char* name) {
    if (!root) return nullptr;
    for (eng::Transform* c : root->transform()->children()) {
        if (c->name() == name) return c->gameObject();
        if (eng::GameObject* deeper = Below(c->gameObject(), name)) return deeper;
    }
    return nullptr;
}
}  // namespace

void PauseMenu::Bind(eng::GameObject* root, const char* name, void (PauseMenu::*handler)()) {
    eng::GameObject* go = Below(root, name);
    eng::Button* b = go ? go->GetComponent<eng::Button>() : nullptr;
    if (!b) {
        eng::Log::Error(std::string("PauseMenu: no button \"") + name + "\"", this);
        return;
    }
    b->OnClick.Add(this, handler);
    // Kept with its handler because OnDestroy needs the same pair to unsubscribe.
    bound.emplace_back(b, handler);
}

eng::Button* PauseMenu::button(const char* name) const {
    eng::GameObject* go = Below(gameObject(), name);
    return go ? go->GetComponent<eng::Button>() : nullptr;
}

void PauseMenu::Awake() {
    pauseButton_ = Below(gameObject(), "PauseButton");
    pausePanel_ = Below(gameObject(), "PausePanel");
    settingsPanel_ = Below(gameObject(), "SettingsPanel");
    confirm_ = Below(gameObject(), "ConfirmReset");
    Bind(gameObject(), "PauseButton", &PauseMenu::Pause);
    Bind(pausePanel_.get(), "ResumeButton", &PauseMenu::Resume);
    Bind(pausePanel_.get(), "RestartButton", &PauseMenu::OnRestart);
    Bind(pausePanel_.get(), "SettingsButton", &PauseMenu::ShowSettings);
    Bind(settingsPanel_.get(), "BackButton", &PauseMenu::ShowPause);
    Bind(settingsPanel_.get(), "ResetButton", &PauseMenu::AskReset);
    // YesButton and NoButton are looked up under the question's own object, so buttons of the same
    // name elsewhere cannot be picked.
    Bind(confirm_.get(), "YesButton", &PauseMenu::ConfirmReset);
    Bind(confirm_.get(), "NoButton", &PauseMenu::CancelReset);
    for (auto* panel : {pausePanel_.get(), settingsPanel_.get(), confirm_.get()})
        if (panel) panel->SetActive(false);
}

void PauseMenu::OnDestroy() {
    // The button may already be gone when the menu is destroyed, hence the check on each
    // reference.
    for (auto& [b, handler] : bound)
        if (b) b->OnClick.Remove(this, handler);
    bound.clear();
    // A scene that goes while paused must not leave the next one frozen.
    if (GamePause::IsPaused()) GamePause::Resume();
}

void PauseMenu::Update() {
    // Escape on a desktop, the back key on a phone.
    if (!eng::Input::GetKeyDown("escape") && !eng::Input::GetKeyDown("AC Back")) return;
    if (!GamePause::IsPaused()) {
        // The tests run from the innermost panel outwards. The question sits inside the settings
        // panel, so both are active while it is open; testing the settings first would leave the
        // whole panel instead of just closing the question.
        Pause();
    } else if (confirm_ && confirm_->activeSelf()) {
        CancelReset();
    } else if (settingsPanel_ && settingsPanel_->activeSelf()) {
        ShowPause();
    } else {
        Resume();
    }
}

void PauseMenu::HoldHandles(bool hold) {
    if (hold) {
        // Let go of whatever the finger holds, then take no new grip until resumed.
        HandleSelector::HandleSelect.Raise(HandleType::None);
        for (HandleSelector* s : eng::FindObjectsOfType<HandleSelector>(false)) {
            s->SetEnabled(false);
            // Remembered so that resuming enables this list rather than searching again.
            heldSelectors.emplace_back(s);
        }
        return;
    }
    for (auto& s : heldSelectors)
        if (s) s->SetEnabled(true);
    // Emptied so that a later Resume without a Pause does not enable these selectors again.
    heldSelectors.clear();
}

void PauseMenu::Pause() {
    // A second pause would add the same selectors to heldSelectors again.
    if (GamePause::IsPaused()) return;
    GamePause::Pause();
    HoldHandles(true);
    if (pauseButton_) pauseButton_->SetActive(false);
    ShowPause();
}

void PauseMenu::Resume() {
    // All three are hidden because Resume is also reached from the question, through ConfirmReset.
    for (auto* panel : {pausePanel_.get(), settingsPanel_.get(), confirm_.get()})
        if (panel) panel->SetActive(false);
    if (pauseButton_) pauseButton_->SetActive(true);
    HoldHandles(false);
    GamePause::Resume();
}

void PauseMenu::ShowSettings() {
    if (pausePanel_) pausePanel_->SetActive(false);
    // ShowPause leaves the question's own active flag alone, so it is cleared here; otherwise the
    // settings could reopen with the question still up.
    if (confirm_) confirm_->SetActive(false);
    if (settingsPanel_) settingsPanel_->SetActive(true);
}

void PauseMenu::ShowPause() {
    if (settingsPanel_) settingsPanel_->SetActive(false);
    if (pausePanel_) pausePanel_->SetActive(true);
}

void PauseMenu::AskReset() {
    if (confirm_) confirm_->SetActive(true);
}

void PauseMenu::CancelReset() {
    if (confirm_) confirm_->SetActive(false);
}

// The restart button's RestartScene does the reload; time must run for it.
void PauseMenu::OnRestart() { Resume(); }

void PauseMenu::ConfirmReset() {
    // The pause ends before the reload, as in OnRestart.
    Resume();
    ProgressReset::ResetAndReload();
}
