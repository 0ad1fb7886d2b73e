#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Text.h"
#include "game/flow/StageTypes.h"

/// The two labels on the lever model (its on and off positions), per tool.
class LeverText : public eng::Behaviour {
    ENG_REFLECTED(LeverText);

public:
    void UpdateText(StageTypes type);

private:
    eng::Ref<eng::Text> onText;
    eng::Ref<eng::Text> offText;
    std::vector<std::string> onTexts;   // by tool slot
    std::vector<std::string> offTexts;  // by tool slot
};
