/*
 * Reports level start, completion and failure to analytics, then raises the matching static event.
 * The three calls take the stage number from the "Level" preference, and completion alone advances
 * it, as its last step.
 */
#include "game/flow/LevelManager.h"

#include "engine/storage/PlayerPrefs.h"
#include "game/flow/AnalyticsManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/ProgressKeys.h"

ENG_COMPONENT(Corvane::Games::Managers::LevelManager) {}

namespace Corvane::Games::Managers {

eng::AtomicEvent<> LevelManager::LevelStart;
eng::AtomicEvent<> LevelManager::LevelComplete;
eng::AtomicEvent<> LevelManager::LevelFail;

namespace {
int CurrentLevel() { return eng::PlayerPrefs::GetInt(ProgressKeys::Level, 1); }
}  // namespace

void LevelManager::StartLevel() {
    AnalyticsManager::LogLevelStartEvent(CurrentLevel());
    LevelStart.Raise();
}

void LevelManager::InitLevelComplete(std::optional<int> score) {
    // Read once up front, so the reported number and the stored successor agree even if a
    // LevelComplete handler writes "Level".
    int level = CurrentLevel();
    AnalyticsManager::LogLevelCompleteEvent(level, score);
    LevelComplete.Raise();
    eng::PlayerPrefs::SetInt(ProgressKeys::Level, level + 1);
}

void LevelManager::InitLevelFail(std::optional<int> score) {
    AnalyticsManager::LogLevelFailEvent(CurrentLevel(), score);
    LevelFail.Raise();
}

void LevelManager::Start() {
    // The hook is first reached at level 4.
    if (CurrentLevel() > 3) GameManager::RequestStoreReviewPrompt();
}

}  // namespace Corvane::Games::Managers
