#pragma once
#include <string>

#include "engine/data/Content.h"
#include "engine/data/DataProblem.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/services/Services.h"
#include "engine/storage/Storage.h"
#include "game/autoplay/AutoPlayer.h"

/// A first launch for the bot: the empty data folder `dataDir`, the real
/// content and build list, an empty stage table. False when the content's
/// settings or build list cannot be read.
inline bool PrepareFirstLaunch(const std::string& dataDir) {
    eng::Log::SetQuiet(true);
    eng::Storage::SetDataDir(dataDir);
    eng::Content::SetRoot(std::string(EXCAVATOR_SOURCE_DIR) + "/content");
    eng::Services::Configure({dataDir, ""});
    eng::DataProblems problems;
    if (!eng::ProjectSettings::Load(problems) || !eng::SceneManager::LoadBuildSettings(problems)) return false;
    AutoPlayer::ResetResults();
    return true;
}
