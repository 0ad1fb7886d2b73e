#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "game/flow/StageManager.h"
#include "game/ui/TutorialHandler.h"

/// Starts the control lesson when a first-time player taps start: only while
/// the "Level" preference is 1, so a returning player is not taught again.
/// The lesson's props (an arrow to the site, pointing hands on the screen)
/// show only while the lesson runs, the hands only at the steps for their
/// handle; at the lesson's end its prompt and the first-time guide are put away.
/// A lesson not finished when the stage ends stops there: it belongs to the first stage.
class TutorialTrigger : public eng::Behaviour {
    ENG_REFLECTED(TutorialTrigger);

public:
    eng::Ref<TutorialHandler> tutorialHandler;
    /// Shown while the lesson runs, hidden before and after it.
    std::vector<eng::Ref<eng::GameObject>> lessonObjects;
    /// Shown while the lesson asks for the lever.
    std::vector<eng::Ref<eng::GameObject>> leverStepObjects;
    /// Shown while the lesson asks for the joystick.
    std::vector<eng::Ref<eng::GameObject>> joystickStepObjects;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// True from the start tap of a first-time player until the lesson's last step.
    bool LessonRunning() const { return running; }

private:
    void OnLevelStarted();
    void OnStageEnded();
    void Finish(const char* how);
    void ShowLessonObjects(bool visible);
    void ShowStepObjects(TutorialHandler::State state);

    int levelStartToken = 0;
    int stageEndToken = 0;
    eng::Ref<StageManager> stageManager;
    bool running = false;
    TutorialHandler::State shownStep = TutorialHandler::State::None;
};
