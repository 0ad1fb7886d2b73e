#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Button.h"

class HandleSelector;

/// The pause button on the HUD and the panels behind it. A tap (or Escape)
/// pauses: game time stops, the handles let go and take no new grip, and
/// the pause panel offers resume, restart of the zone (the button's
/// RestartScene reloads it) and the settings. The settings panel holds the
/// rows of SettingControl and the reset of progress, which asks first.
/// Children by name: "PauseButton", "PausePanel" (with "ResumeButton",
/// "RestartButton", "SettingsButton"), "SettingsPanel" (with "BackButton",
/// "ResetButton" and "ConfirmReset" holding "YesButton" and "NoButton").
class PauseMenu : public eng::Behaviour {
    ENG_REFLECTED(PauseMenu);

public:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void Pause();
    void Resume();
    void ShowSettings();
    void ShowPause();
    void AskReset();
    void CancelReset();
    void ConfirmReset();

    eng::GameObject* pausePanel() const { return pausePanel_.get(); }
    eng::GameObject* settingsPanel() const { return settingsPanel_.get(); }
    eng::GameObject* confirmPanel() const { return confirm_.get(); }
    eng::Button* button(const char* name) const;

private:
    void Bind(eng::GameObject* root, const char* name, void (PauseMenu::*handler)());
    void HoldHandles(bool hold);
    void OnRestart();

    eng::Ref<eng::GameObject> pauseButton_;
    eng::Ref<eng::GameObject> pausePanel_;
    eng::Ref<eng::GameObject> settingsPanel_;
    eng::Ref<eng::GameObject> confirm_;
    std::vector<std::pair<eng::Ref<eng::Button>, void (PauseMenu::*)()>> bound;
    std::vector<eng::Ref<HandleSelector>> heldSelectors;
};
