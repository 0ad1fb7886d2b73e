/*
 * Turns the saved zone number into a build scene and a resume stage, then loads that scene in the
 * background. LoadCurrentLevelScene compares the scene set with the one stored at the previous
 * load to choose between resuming and restarting the zone, asks ZoneScene for the build index and
 * hands it to StartLoadSceneProcess. The loaded scene's StageManager reads "LoadedState" in its
 * Awake, so the preferences must be written before the load begins. The sequence and the two
 * progress queries share the operation and the loading flag.
 */
#include "game/flow/GameManager.h"

#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/AsyncOperation.h"
#include "engine/data/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/flow/ProgressKeys.h"

ENG_COMPONENT(Corvane::Games::Managers::GameManager) { field("SceneSet", &Corvane::Games::Managers::GameManager::SceneSet); }

namespace Corvane::Games::Managers {

using eng::Log;
using eng::PlayerPrefs;

namespace {

constexpr int kFallbackScene = 1;
constexpr float kHeldLoadProgress = 0.9f;

// The build indices are joined without a separator: {4, 1, 2, 5, 3, 6} gives "412536", which
// equals DefaultLevelSet, so a first launch with the built-in set counts as an unchanged set.
std::string JoinSet(const std::vector<int>& set) {
    std::string out;
    for (int s : set) out += std::to_string(s);
    return out;
}

// Build index 0 is the boot scene, so the result is also the highest index a level scene can have:
// 7 build scenes give 6.
int LevelSceneCount() { return eng::SceneManager::sceneCountInBuildSettings() - 1; }

// The last zone whose stage numbers all fit the int that "Level" is stored in.
constexpr int kLastZone = (std::numeric_limits<int>::max() - 1) / GameManager::kStagesPerZone;

// Damaged preferences must not push the zone below the first one, nor so high that its stage numbers overflow.
int ReadZone() {
    int zone = PlayerPrefs::GetInt(ProgressKeys::SceneIndex, 1);
    if (zone >= 1 && zone <= kLastZone) return zone;
    Log::Warning("Preference \"SceneIndex\" is " + std::to_string(zone) + (zone < 1 ? ", below the first zone" : ", past the last zone") +
                 "; playing zone 1");
    PlayerPrefs::SetInt(ProgressKeys::SceneIndex, 1);
    return 1;
}

}  // namespace

void GameManager::Awake() {
    eng::Time::SetTargetFrameRate(200);
    // The load sequence started on this object is still running when the new scene takes over, so
    // the object has to outlive the old one.
    eng::DontDestroyOnLoad(gameObject());
}

void GameManager::LoadCurrentLevelScene() {
    // Must be read before the new set is stored under the same key, or the two would always
    // compare equal.
    std::string oldSet = PlayerPrefs::GetString(ProgressKeys::CurrentLevelSet, ProgressKeys::DefaultLevelSet);
    std::string newSet = JoinSet(SceneSet);
    PlayerPrefs::SetString(ProgressKeys::CurrentLevelSet, newSet);
    Log::Info("CurrentLevelSet  ----> " + PlayerPrefs::GetString(ProgressKeys::CurrentLevelSet));
    Log::Info("CurrentSceneIndex  ---->" + std::to_string(PlayerPrefs::GetInt(ProgressKeys::SceneIndex, 1)));

    int zone = ReadZone();
    int level = PlayerPrefs::GetInt(ProgressKeys::Level, 1);
    // Zone 1 starts at level 5 * 1 - 4 = 1 and zone 3 at level 11, so zone 3 covers levels 11 to
    // 15.
    int firstDay = kStagesPerZone * zone - (kStagesPerZone - 1);
    if (newSet == oldSet) {
        // Wider than the stored ints, so that a damaged "Level" cannot overflow the difference.
        int64_t resumeAt = static_cast<int64_t>(level) - firstDay;
        if (resumeAt < 0 || resumeAt >= kStagesPerZone) {
            // A resume position past the zone's stage list would index past it: replay the zone instead.
            Log::Warning("Level " + std::to_string(level) + " is not a stage of zone " + std::to_string(zone) +
                         "; restarting the zone at its first stage, level " + std::to_string(firstDay));
            resumeAt = 0;
            PlayerPrefs::SetInt(ProgressKeys::Level, firstDay);
        }
        // Level 13 in zone 3 gives 13 - 11 = 2, the zone's third stage.
        PlayerPrefs::SetInt(ProgressKeys::LoadedState, static_cast<int>(resumeAt));
        Log::Info("Old Set Loaded");
    } else {
        // Another set may put a different scene at this zone, so a position inside the old scene
        // means nothing and the zone starts over.
        PlayerPrefs::SetInt(ProgressKeys::LoadedState, 0);
        PlayerPrefs::SetInt(ProgressKeys::Level, firstDay);
        Log::Info("New Set Loaded");
    }
    Log::Info("Loaded Level Index --->" + std::to_string(PlayerPrefs::GetInt(ProgressKeys::Level, 1)));
    Log::Info("Loaded State Index --->" + std::to_string(PlayerPrefs::GetInt(ProgressKeys::LoadedState, 0)));

    int scene = ZoneScene(zone);
    if (scene < 0) return;
    Log::Info("Current Scene Set Index ----> " + std::to_string(scene));
    StartSequence(StartLoadSceneProcess(scene));
}

// Zones 1 to m take the set's entries 0 to m - 1 (m level scenes in the
// build), and zone m + 1 starts the set again.
int GameManager::ZoneScene(int zone) const {
    int m = LevelSceneCount();
    if (m < 1) {
        Log::Error("The build has no level scenes (only the boot scene); nothing to load");
        return -1;
    }
    // With m = 6, zone 5 gives slot 5, zone 6 gives 0 and so becomes slot 6, and zone 7 wraps to
    // slot 1.
    int slot = zone % m;
    if (slot == 0) slot = m;
    // A size mismatch is just logged: a short set is caught by the slot test below, and entries
    // past m are not reached.
    if (static_cast<int>(SceneSet.size()) != m)
        Log::Warning("The scene set has " + std::to_string(SceneSet.size()) + " entries for " + std::to_string(m) +
                     " level scenes in the build");
    if (slot > static_cast<int>(SceneSet.size())) {
        Log::Warning("The scene set has no entry for zone slot " + std::to_string(slot) + "; loading build scene " +
                     std::to_string(kFallbackScene));
        return kFallbackScene;
    }
    int scene = SceneSet[slot - 1];
    // Entry 0 would load the boot scene again, and an entry above m has no scene in the build.
    if (scene < 1 || scene > m) {
        Log::Warning("Scene set entry " + std::to_string(slot - 1) + " = " + std::to_string(scene) +
                     " is not a level scene; loading build scene " + std::to_string(kFallbackScene));
        return kFallbackScene;
    }
    return scene;
}

void GameManager::RequestStoreReviewPrompt() {
    if (PlayerPrefs::HasKey(ProgressKeys::Rated)) {
        Log::Info("Store review: already rated");
        return;
    }
    Log::Info("Store review: a review prompt would be offered here");
}

// The operation is kept after its load ends, so a finished load goes on reading 1 until the next
// one replaces it.
float GameManager::loadProgress() const {
    if (!_asyncOperation) return 0.0f;
    return _asyncOperation->isDone() ? 1.0f : _asyncOperation->progress();
}

bool GameManager::isLoading() const { return loading_; }

eng::Sequence GameManager::StartLoadSceneProcess(int sceneIndex) {
    loading_ = true;
    co_await eng::NextFrame();
    // Taken before the load starts, while the active scene is still the one being left; leaving
    // any scene but the boot scene adds no minimum wait.
    float remaining = eng::SceneManager::activeSceneBuildIndex() == 0 ? kBootScreenSeconds : 0.0f;
    _asyncOperation = eng::SceneManager::LoadSceneAsync(sceneIndex);
    if (!_asyncOperation || _asyncOperation->failed()) {
        // The flag has to drop on this early exit too, or isLoading would report a load that is
        // not running.
        loading_ = false;
        co_return;
    }
    _asyncOperation->allowSceneActivation = false;
    // Both the load and the minimum time must finish. A load held at 0.9 after 0.5 s in the boot
    // scene waits the other 1.5 s before it may activate.
    while (!_asyncOperation->isDone() || remaining > 0.0f) {
        remaining -= eng::Time::deltaTime();
        // A held-back load stops at 0.9 until it may activate.
        if (_asyncOperation->progress() >= kHeldLoadProgress && remaining <= 0.0f) _asyncOperation->allowSceneActivation = true;
        co_await eng::NextFrame();
    }
    co_await eng::NextFrame();
    loading_ = false;
    if (_asyncOperation->failed()) Log::Error("Scene " + std::to_string(sceneIndex) + " could not be loaded; staying in this scene");
}

}  // namespace Corvane::Games::Managers
