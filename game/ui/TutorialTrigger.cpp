/*
 * Starts the control lesson when level 1 begins and shows the scene objects that go with each
 * step. Start subscribes to the HUD's level start and the stage manager's stage end; Update then
 * follows the handler's state. The lesson ends when that state returns to None or the stage ends,
 * both through Finish. The running flag marks the time in between, and outside it Update and
 * OnStageEnded do nothing.
 */
#include "game/ui/TutorialTrigger.h"

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/flow/ProgressKeys.h"
#include "game/ui/UIManager.h"

using Corvane::Games::Managers::UIManager;

ENG_COMPONENT(TutorialTrigger) {
    field("tutorialHandler", &TutorialTrigger::tutorialHandler);
    field("lessonObjects", &TutorialTrigger::lessonObjects);
    field("leverStepObjects", &TutorialTrigger::leverStepObjects);
    field("joystickStepObjects", &TutorialTrigger::joystickStepObjects);
}

void TutorialTrigger::Start() {
    if (!tutorialHandler) tutorialHandler = GetComponent<TutorialHandler>();
    // Hidden before the checks below, so the objects are also put away in a scene that gets no
    // lesson.
    ShowLessonObjects(false);
    ShowStepObjects(TutorialHandler::State::None);
    UIManager* ui = UIManager::Instance();
    if (!ui || !tutorialHandler) {
        eng::Log::Error("TutorialTrigger " + name() + ": needs the HUD and a TutorialHandler; no lesson in this scene", this);
        return;
    }
    levelStartToken = ui->OnLevelStart.Add([this] { OnLevelStarted(); });
    // The stage manager is optional: without one, the lesson ends only by being completed.
    if ((stageManager = eng::FindObjectOfType<StageManager>())) stageEndToken = stageManager->OnStageEnd.Add([this] { OnStageEnded(); });
}

void TutorialTrigger::OnDestroy() {
    if (stageManager && stageEndToken) stageManager->OnStageEnd.RemoveToken(stageEndToken);
    stageEndToken = 0;
    // Zero means Start never subscribed to the HUD, so there is nothing to remove.
    if (levelStartToken == 0) return;
    if (UIManager* ui = UIManager::Instance()) ui->OnLevelStart.RemoveToken(levelStartToken);
    levelStartToken = 0;
}

void TutorialTrigger::OnStageEnded() {
    if (!running || !tutorialHandler) return;
    // The rules stop firing and the hint goes; the lesson is not started again.
    tutorialHandler->IsActive = false;
    // This clears the hint but leaves the handler's current state where it was; Finish then drops
    // running, so Update no longer looks at it.
    tutorialHandler->SwitchState(TutorialHandler::State::None);
    Finish("stopped at the end of the stage");
}

void TutorialTrigger::OnLevelStarted() {
    // A level that was never stored counts as 1. The handler stays active after a completed
    // lesson, so another level start does not repeat it.
    if (eng::PlayerPrefs::GetInt(ProgressKeys::Level, 1) != 1 || !tutorialHandler || tutorialHandler->IsActive) return;
    running = true;
    ShowLessonObjects(true);
    // Puts the handler in LeverUp at once; were it still at None, the next Update would take the
    // lesson for finished.
    tutorialHandler->SetActive();
    eng::Log::Info("Tutorial lesson started", this);
}

void TutorialTrigger::Update() {
    if (!running || !tutorialHandler) return;
    TutorialHandler::State state = tutorialHandler->CurrentState();
    // Objects are switched only when the step changes. Steps the handler passes within a single
    // frame are not shown, as only the state it ends on is seen here.
    if (state != shownStep) ShowStepObjects(state);
    if (state != TutorialHandler::State::None) return;
    Finish("finished");
}

void TutorialTrigger::Finish(const char* how) {
    running = false;
    ShowLessonObjects(false);
    ShowStepObjects(TutorialHandler::State::None);
    eng::Log::Info(std::string("Tutorial lesson ") + how, this);
    // The lesson over, its prompt and guide go as if the player had pressed the prompt away.
    if (UIManager* ui = UIManager::Instance())
        if (ui->TutorialPromp() && ui->TutorialPromp()->gameObject()->activeSelf()) ui->OnTutorialPrompPointerDown();
}

namespace {
void ShowAll(std::vector<eng::Ref<eng::GameObject>>& objects, bool visible) {
    // Empty entries in the scene's lists are skipped.
    for (auto& o : objects)
        if (o) o->SetActive(visible);
}
}  // namespace

void TutorialTrigger::ShowLessonObjects(bool visible) { ShowAll(lessonObjects, visible); }

void TutorialTrigger::ShowStepObjects(TutorialHandler::State state) {
    using S = TutorialHandler::State;
    // Noted on every call, including the resets in Start and Finish, so Update compares against
    // what is really on show.
    shownStep = state;
    // Each state belongs to at most one group, so showing one hides the other; None belongs to
    // neither and hides both.
    ShowAll(leverStepObjects, state == S::LeverUp || state == S::LeverUp2 || state == S::LeverDown);
    ShowAll(joystickStepObjects, state == S::JoystickDown || state == S::JoystickDown2 || state == S::JoystickUp || state == S::JoystickLeft);
}
