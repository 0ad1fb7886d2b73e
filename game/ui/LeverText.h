#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/render/TextMesh.h"
#include "game/flow/StageTypes.h"

/// The two labels on the lever model (its on and off positions), per tool.
class LeverText : public eng::Behaviour {
    ENG_REFLECTED(LeverText);

public:
    void UpdateText(StageTypes type);

private:
    eng::Ref<eng::TextMesh> onText;
    eng::Ref<eng::TextMesh> offText;
    std::vector<std::string> onTexts;   // by tool slot
    std::vector<std::string> offTexts;  // by tool slot
};
