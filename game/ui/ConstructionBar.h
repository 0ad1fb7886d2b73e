#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Text.h"
#include "game/flow/StageTypes.h"

/// The zone number and the icon of the stage's tool.
class ConstructionBar : public eng::Behaviour {
    ENG_REFLECTED(ConstructionBar);

public:
    /// Shows only the icon of the tool of `type`.
    void SetIconType(StageTypes type);
    /// Shows "ZONE" and the zone number on two lines.
    void UpdateZoneDay();

private:
    std::vector<eng::Ref<eng::GameObject>> uiToolIcons;  // by tool slot
    eng::Ref<eng::Text> zoneText;
};
