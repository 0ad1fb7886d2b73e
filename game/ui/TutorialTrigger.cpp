#include "game/ui/TutorialTrigger.h"

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/flow/ProgressKeys.h"
#include "game/ui/UIManager.h"

using Corvane::Games::Managers::UIManager;

ENG_COMPONENT(TutorialTrigger) {
    field("tutorialHandler", &TutorialTrigger::tutorialHandler);
    field("lessonObjects", &TutorialTrigger::lessonObjects);
}

void TutorialTrigger::Start() {
    if (!tutorialHandler) tutorialHandler = GetComponent<TutorialHandler>();
    ShowLessonObjects(false);
    UIManager* ui = UIManager::Instance();
    if (!ui || !tutorialHandler) {
        eng::Log::Error("TutorialTrigger " + name() + ": needs the HUD and a TutorialHandler; no lesson in this scene", this);
        return;
    }
    levelStartToken = ui->OnLevelStart.Add([this] { OnLevelStarted(); });
}

void TutorialTrigger::OnDestroy() {
    if (levelStartToken == 0) return;
    if (UIManager* ui = UIManager::Instance()) ui->OnLevelStart.RemoveToken(levelStartToken);
    levelStartToken = 0;
}

void TutorialTrigger::OnLevelStarted() {
    if (eng::PlayerPrefs::GetInt(ProgressKeys::Level, 1) != 1 || !tutorialHandler || tutorialHandler->IsActive) return;
    running = true;
    ShowLessonObjects(true);
    tutorialHandler->SetActive();
    eng::Log::Info("Tutorial lesson started", this);
}

void TutorialTrigger::Update() {
    if (!running || !tutorialHandler || tutorialHandler->CurrentState() != TutorialHandler::State::None) return;
    running = false;
    ShowLessonObjects(false);
    eng::Log::Info("Tutorial lesson finished", this);
}

void TutorialTrigger::ShowLessonObjects(bool visible) {
    for (auto& o : lessonObjects)
        if (o) o->SetActive(visible);
}
