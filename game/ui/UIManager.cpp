/*
 * Drives the HUD by looking up its panels, buttons and widgets once in Awake and then only showing
 * and hiding them as taps and the game's flow call in. Panels and buttons come first, because the
 * listeners are bound to them, and the widgets follow. A tap raises the level event or moves the
 * stage on, and LevelManager hears of it only while countsAsLevel is set. Retry and next-scene
 * requests meet in RequestSceneLoad, which acts on the first one alone.
 */
#include "game/ui/UIManager.h"

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/EventTrigger.h"
#include "game/core/ExtensionMethods.h"
#include "game/core/Helper.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/ProgressKeys.h"

ENG_COMPONENT(Corvane::Games::Managers::UIManager) { field("countsAsLevel", &Corvane::Games::Managers::UIManager::countsAsLevel); }

namespace Corvane::Games::Managers {

namespace {

// Looks at immediate children only, so an object of the same name deeper in the canvas is not
// picked up. With duplicates the first in child order wins.
eng::GameObject* DirectChild(eng::Transform* parent, const char* name) {
    for (eng::Transform* child : parent->children())
        if (child->name() == name) return child->gameObject();
    return nullptr;
}

// Logs the missing name and still returns null, so the caller has to test the result and stop.
eng::GameObject* RequiredChild(eng::Transform* parent, const char* name, const eng::Object* context) {
    eng::GameObject* child = DirectChild(parent, name);
    if (!child) eng::Log::Error(std::string("HUD set-up stopped: no child \"") + name + "\" under the canvas", context);
    return child;
}

// Hands the pointer straight back, so a caller can look up, store and test in one condition. A
// null is logged here, which lets callers simply return.
template <class T>
T* Required(T* found, const char* what, const eng::Object* context) {
    if (!found) eng::Log::Error(std::string("HUD set-up stopped: no ") + what, context);
    return found;
}

// Leaves the guide on screen for a moment after the press on the prompt, instead of hiding both
// together.
constexpr float kFirstGuideHideDelay = 2.5f;

}  // namespace

void UIManager::Awake() {
    // BindButtons uses all three buttons without a test, so nothing below may run unless every
    // panel and button was found.
    if (!FindPanels()) return;
    // Null in a scene without a stage sequencer, which is a valid set-up: the tap handlers and
    // HasStages test for it.
    stageManager = eng::FindObjectOfType<StageManager>();
    BindButtons();
    succesPanel->SetActive(false);
    failPanel->SetActive(false);
    tapToStartBtn->gameObject()->SetActive(true);
    FindWidgets();
}

// Stops at the first missing piece, so one set-up fault gives one error and the refs after it stay
// unset.
bool UIManager::FindPanels() {
    eng::GameObject* start = RequiredChild(transform(), "FullscreenButton", this);
    if (!start || !(tapToStartBtn = Required(start->GetComponent<eng::Button>(), "button on \"FullscreenButton\"", this)))
        return false;
    eng::GameObject* fail = RequiredChild(transform(), "FullscreenFail", this);
    if (!fail) return false;
    failPanel = fail;
    if (!(tapToRetryBtn = Required(fail->GetComponentInChildren<eng::Button>(true), "button in \"FullscreenFail\"", this)))
        return false;
    eng::GameObject* success = RequiredChild(transform(), "FullscreenSuccess", this);
    if (!success) return false;
    succesPanel = success;
    // The assignment yields the stored button, so the result is true only when this last lookup
    // succeeded too.
    return static_cast<bool>(tapToContinue =
                                 Required(success->GetComponentInChildren<eng::Button>(true), "button in \"FullscreenSuccess\"", this));
}

// Each listener added here has its matching Remove in OnDestroy; change the two together.
void UIManager::BindButtons() {
    tapToContinue->OnClick.Add(this, &UIManager::TapToContinue);
    tapToRetryBtn->OnClick.Add(this, &UIManager::TapToRetry);
    tapToStartBtn->OnClick.Add(this, &UIManager::TapToStart);
}

// Returns at the first widget that is missing, which leaves the later refs null. The prompt, the
// shared bar and the level bar are hidden once found, to be shown when play needs them.
void UIManager::FindWidgets() {
    if (!(fillBar = Required(GetComponentInChildren<::FillBar>(), "FillBar on the canvas", this))) return;
    if (!(constructionBar_ = Required(GetComponentInChildren<::ConstructionBar>(), "ConstructionBar on the canvas", this))) return;
    if (!(prompText_ = Required(GetComponentInChildren<::PrompText>(), "PrompText on the canvas", this))) return;
    if (!(levelBar_ = Required(GetComponentInChildren<::LevelBar>(), "LevelBar on the canvas", this))) return;
    if (!(tutorialPromp_ = Required(GetComponentInChildren<::TutorialPromp>(), "TutorialPromp on the canvas", this))) return;
    tutorialPromp_->gameObject()->SetActive(false);
    WireTutorialPrompt();
    eng::GameObject* ftue = RequiredChild(transform(), "FTUE", this);
    if (!ftue) return;
    ftue_ = ftue->transform();
    if (!Required(fillBar->Bg(), "\"BackGround\" under the FillBar", this)) return;
    fillBar->Bg()->gameObject()->SetActive(false);
    levelBar_->gameObject()->SetActive(false);
}

// A press on the prompt is wired here rather than in every scene.
void UIManager::WireTutorialPrompt() {
    auto* trigger = tutorialPromp_->GetComponent<eng::EventTrigger>();
    // A trigger already placed on the prompt is reused, so its other entries stay; one is added
    // only where the scene has none.
    if (!trigger) trigger = tutorialPromp_->gameObject()->AddComponent<eng::EventTrigger>();
    ExtensionMethods::AddListener(trigger, eng::EventTriggerType::PointerDown,
                                  eng::TriggerEvent::Handler([this](const eng::PointerEventData&) { OnTutorialPrompPointerDown(); }));
}

void UIManager::OnDestroy() {
    // The buttons are tested because Awake may have stopped before finding them.
    if (tapToContinue) tapToContinue->OnClick.Remove(this, &UIManager::TapToContinue);
    if (tapToRetryBtn) tapToRetryBtn->OnClick.Remove(this, &UIManager::TapToRetry);
    if (tapToStartBtn) tapToStartBtn->OnClick.Remove(this, &UIManager::TapToStart);
}

void UIManager::TapToStart() {
    // Raised first, so listeners such as YardButton::Hide run before the start button goes and
    // before LevelManager starts the level.
    OnLevelStart.Raise();
    tapToStartBtn->gameObject()->SetActive(false);
    prompText_->gameObject()->SetActive(false);
    // Only a stage sequencer feeds the shared bar; a scene without one (the
    // free-dig yard) would show an empty bar that never moves.
    if (HasStages()) fillBar->Bg()->gameObject()->SetActive(true);
    if (countsAsLevel) LevelManager::StartLevel();
}

void UIManager::TapToContinue() {
    // After a zone's last stage the tap loads the next zone, whose start tap
    // starts the level; starting it here as well would count it twice.
    const bool startsAStageHere = !stageManager || !stageManager->pastEnd();
    // The answer above is taken before CompleteNewHandSequence runs, so a change of stage in that
    // call cannot alter it. The bar comes back here because SuccesGame hid it.
    fillBar->Bg()->gameObject()->SetActive(true);
    if (stageManager) stageManager->CompleteNewHandSequence();
    succesPanel->SetActive(false);
    if (countsAsLevel && startsAStageHere) LevelManager::StartLevel();
}

void UIManager::TapToRetry() { RequestSceneLoad(); }

void UIManager::LoadNextScene() {
    eng::Log::Info("TryLoading");
    RequestSceneLoad();
}

void UIManager::RequestSceneLoad() {
    if (isTyringLoadScene) return;
    // Set before the load is requested, and not cleared in this class, so a second tap during the
    // load does nothing.
    isTyringLoadScene = true;
    GameManager* game = GameManager::Instance();
    if (!game) {
        eng::Log::Error("No GameManager in the loaded scenes (start from the boot scene); scene load not requested", this);
        return;
    }
    game->LoadCurrentLevelScene();
}

void UIManager::SuccesGame() {
    succesPanel->SetActive(true);
    if (countsAsLevel) LevelManager::InitLevelComplete();
    fillBar->Bg()->gameObject()->SetActive(false);
}

void UIManager::FailGame() {
    // The first failure sets isRetry, so a repeated call neither reports to LevelManager nor
    // raises OnLevelEnd again.
    if (isRetry) return;
    failPanel->SetActive(true);
    if (countsAsLevel) LevelManager::InitLevelFail();
    isRetry = true;
    OnLevelEnd.Raise();
}

void UIManager::OnTutorialPrompPointerDown() {
    tutorialPromp_->gameObject()->SetActive(false);
    // Both values default to 1, so a player with nothing saved counts as being on the first stage.
    // With Level at 2 the press hides only the prompt and the guide is left as it was.
    if (eng::PlayerPrefs::GetInt(ProgressKeys::Level, 1) == 1 && eng::PlayerPrefs::GetInt(ProgressKeys::SceneIndex, 1) == 1)
        StartSequence(Helper::InvokeAction([this] { ftue_->gameObject()->SetActive(false); }, kFirstGuideHideDelay));
}

}  // namespace Corvane::Games::Managers
