#include "game/ui/StageLeverText.h"

#include "engine/core/Log.h"

ENG_COMPONENT(StageLeverText) {}

void StageLeverText::Start() {
    leverText = GetComponent<LeverText>();
    stageManager = eng::FindObjectOfType<StageManager>();
    if (!leverText || !stageManager) return;
    stageStartToken = stageManager->OnStageStart.Add([this] { Refresh(); });
}

void StageLeverText::Update() {
    // The sequencer settles on its stage in its own first frame; by now it has.
    Refresh();
    SetEnabled(false);
}

void StageLeverText::OnDestroy() {
    if (stageManager && stageStartToken) stageManager->OnStageStart.RemoveToken(stageStartToken);
    stageStartToken = 0;
}

void StageLeverText::Refresh() {
    if (!leverText || !stageManager) return;
    int index = stageManager->CurrentIndex();
    const std::vector<StageTypes>& stages = stageManager->Stages();
    if (index < 0 || index >= static_cast<int>(stages.size())) return;
    try {
        leverText->UpdateText(stages[static_cast<size_t>(index)]);
    } catch (const std::exception& e) {
        // A label list shorter than the tool slots must not take the stage down.
        eng::Log::Error("StageLeverText " + name() + ": " + e.what(), this);
    }
}
