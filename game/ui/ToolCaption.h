#pragma once
#include <string>
#include <vector>

#include "game/flow/StageTypes.h"

/// The entry of a per-tool list for a stage kind; throws
/// eng::ArgumentOutOfRangeException when the list has no entry for its tool slot.
const std::string& ToolEntry(const std::vector<std::string>& perTool, StageTypes type);

/// "DAY <Level> : <caption>", the caption line of the stage being played.
std::string DayCaption(const std::string& toolText);
