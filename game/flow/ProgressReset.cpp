/*
 * Deletes the saved progress and can restart play in the running game, in the order clear, resume,
 * load.
 */
#include "game/flow/ProgressReset.h"

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SaveFile.h"
#include "game/flow/GameManager.h"
#include "game/flow/GamePause.h"
#include "game/flow/ProgressKeys.h"
#include "game/terrain/SceneSaver.h"

void ProgressReset::ClearProgress() {
    for (const char* key : {ProgressKeys::Level, ProgressKeys::SceneIndex, ProgressKeys::LoadedState, ProgressKeys::CurrentLevelSet})
        eng::PlayerPrefs::DeleteKey(key);
    eng::PlayerPrefs::Save();
    eng::SaveFile::DeleteFile(SceneSaver::kHeightsFile);
    eng::SaveFile::DeleteFile();
    eng::Log::Info("Progress reset: preferences and stage saves deleted");
}

bool ProgressReset::ResetAndReload() {
    // Comes before the load, which reads these keys: without them it finds zone 1 and level 1, and
    // so resume stage 0.
    ClearProgress();
    // The pause is static state that outlasts a scene change, so the reloaded zone would otherwise
    // start frozen.
    GamePause::Resume();
    auto* game = Corvane::Games::Managers::GameManager::Instance();
    if (!game) {
        eng::Log::Error("Progress reset: no GameManager in the loaded scenes (start from the boot scene); nothing reloaded");
        return false;
    }
    game->LoadCurrentLevelScene();
    return true;
}
