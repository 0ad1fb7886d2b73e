#pragma once
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Button.h"
#include "game/core/Singleton.h"
#include "game/flow/StageManager.h"
#include "game/ui/ConstructionBar.h"
#include "game/ui/FillBar.h"
#include "game/ui/LevelBar.h"
#include "game/ui/PrompText.h"
#include "game/ui/TutorialPromp.h"

namespace Corvane::Games::Managers {

/// The level scene's HUD on its canvas: the start, success and fail panels
/// and the taps on them, the shared progress bar and the stage widgets.
/// Finds everything by name and type when created.
class UIManager : public Singleton<UIManager> {
    ENG_REFLECTED(UIManager);

public:
    /// Raised when the player taps start.
    eng::Event<> OnLevelStart;
    /// Raised when the level fails.
    eng::Event<> OnLevelEnd;
    /// The shared progress bar.
    eng::Ref<::FillBar> fillBar;
    /// Off on a HUD outside the zones (the yard): its taps send no level events and complete no level.
    bool countsAsLevel = true;

    /// Shows the success panel and completes the level.
    void SuccesGame();
    /// Shows the fail panel and reports the failure, once per scene.
    void FailGame();
    /// Requests the next scene (at most one request per scene).
    void LoadNextScene();
    /// A press on the tutorial prompt hides it (and, on the very first stage, the first-time guide soon after).
    void OnTutorialPrompPointerDown();

    ::ConstructionBar* ConstructionBar() const { return constructionBar_.get(); }
    ::PrompText* PrompText() const { return prompText_.get(); }
    ::LevelBar* LevelBar() const { return levelBar_.get(); }
    ::TutorialPromp* TutorialPromp() const { return tutorialPromp_.get(); }
    /// The first-time guide.
    eng::Transform* Ftue() const { return ftue_.get(); }

    eng::Button* startButton() const { return tapToStartBtn.get(); }
    eng::Button* retryButton() const { return tapToRetryBtn.get(); }
    eng::Button* continueButton() const { return tapToContinue.get(); }
    eng::GameObject* successPanel() const { return succesPanel.get(); }
    eng::GameObject* failurePanel() const { return failPanel.get(); }
    /// Whether the scene has a stage sequencer; without one the HUD shows no shared bar.
    bool HasStages() const { return static_cast<bool>(stageManager); }

    void Awake() override;
    void OnDestroy() override;

private:
    bool FindPanels();
    void BindButtons();
    void FindWidgets();
    void WireTutorialPrompt();
    void RequestSceneLoad();

    void TapToStart();
    void TapToContinue();
    void TapToRetry();

    eng::Ref<eng::Button> tapToStartBtn;
    eng::Ref<eng::Button> tapToRetryBtn;
    eng::Ref<eng::Button> tapToContinue;
    eng::Ref<eng::GameObject> succesPanel;
    eng::Ref<eng::GameObject> failPanel;
    bool isRetry = false;
    bool isTyringLoadScene = false;
    eng::Ref<StageManager> stageManager;
    eng::Ref<::ConstructionBar> constructionBar_;
    eng::Ref<::PrompText> prompText_;
    eng::Ref<::LevelBar> levelBar_;
    eng::Ref<::TutorialPromp> tutorialPromp_;
    eng::Ref<eng::Transform> ftue_;
};

}  // namespace Corvane::Games::Managers
