/*
 * Switches the tool icons so that one slot shows, and writes the zone number from the saved
 * progress.
 */
#include "game/ui/ConstructionBar.h"

#include "engine/core/Errors.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/flow/ProgressKeys.h"
#include "game/flow/StageManager.h"

ENG_COMPONENT(ConstructionBar) {
    field("uiToolIcons", &ConstructionBar::uiToolIcons);
    field("zoneText", &ConstructionBar::zoneText);
}

void ConstructionBar::SetIconType(StageTypes type) {
    int slot = StageManager::StageTypeToIndex(type);
    for (auto& icon : uiToolIcons)
        if (icon) icon->SetActive(false);
    // Checked before indexing; since the icons are already hidden, a slot without an entry throws
    // with none of them showing.
    if (slot >= static_cast<int>(uiToolIcons.size()))
        throw eng::ArgumentOutOfRangeException("index", "Tool slot " + std::to_string(slot) + " has no icon");
    if (uiToolIcons[slot]) uiToolIcons[slot]->SetActive(true);
}

void ConstructionBar::UpdateZoneDay() {
    // Reads 1 when no progress is saved yet. The text reference must be set, as it is used
    // unchecked.
    zoneText->text = "ZONE\n" + std::to_string(eng::PlayerPrefs::GetInt(ProgressKeys::SceneIndex, 1));
}
