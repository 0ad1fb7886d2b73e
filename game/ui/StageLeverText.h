#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "game/flow/StageManager.h"
#include "game/ui/LeverText.h"

/// Keeps the lever's two labels on the mounted tool: sets them for the
/// scene's current stage on the second frame and again whenever the next stage
/// starts. Sits beside LeverText; without a stage sequencer the labels stay as
/// the scene wrote them.
class StageLeverText : public eng::Behaviour {
    ENG_REFLECTED(StageLeverText);

public:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Refresh();

    eng::Ref<LeverText> leverText;
    eng::Ref<StageManager> stageManager;
    int stageStartToken = 0;
};
