/*
 * Picks a tool's text by stage kind and puts the day in front of it.
 */
#include "game/ui/ToolCaption.h"

#include "engine/core/Errors.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/flow/ProgressKeys.h"
#include "game/flow/StageManager.h"

const std::string& ToolEntry(const std::vector<std::string>& perTool, StageTypes type) {
    int slot = StageManager::StageTypeToIndex(type);
    if (slot >= static_cast<int>(perTool.size()))
        throw eng::ArgumentOutOfRangeException("index", "Tool slot " + std::to_string(slot) + " is beyond a list of " +
                                                            std::to_string(perTool.size()) + " entries");
    // The reference points into the caller's list, so it is valid only while that list is
    // unchanged.
    return perTool[slot];
}

std::string DayCaption(const std::string& toolText) {
    // With no stored level the caption reads day 1.
    return "DAY " + std::to_string(eng::PlayerPrefs::GetInt(ProgressKeys::Level, 1)) + " : " + toolText;
}
