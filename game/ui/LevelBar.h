#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Text.h"
#include "game/flow/StageTypes.h"

/// The caption shown while a stage is played: "DAY n : what to do".
class LevelBar : public eng::Behaviour {
    ENG_REFLECTED(LevelBar);

public:
    void SetPrompText(StageTypes type);
    void Awake() override;
    eng::Text* caption() const { return caption_.get(); }

private:
    eng::Ref<eng::Text> caption_;
    std::vector<std::string> uiToolTexts;  // by tool slot
};
