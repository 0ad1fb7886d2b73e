/*
 * Links the analytics and social services to the game. It starts both, forwards level events, and
 * when the remote configuration arrives it builds the set of level scenes and has GameManager load
 * the current one. The handler for that is added in OnEnable, ahead of the client's initialization
 * in Start, so an early answer is not missed. Remote values are checked against the build's scene
 * count before they enter the set.
 */
#include "game/flow/AnalyticsManager.h"

#include <charconv>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/SceneManager.h"
#include "engine/services/Services.h"
#include "game/flow/GameManager.h"

ENG_COMPONENT(Corvane::Games::Managers::AnalyticsManager) {}

namespace Corvane::Games::Managers {

namespace {

// The default text goes along with the request to the service and is also the first fallback when
// the returned value is unusable.
struct RemoteSetKey {
    const char* key;
    const char* defaultText;
};
// The order of the keys is the order of the scenes in the set.
constexpr RemoteSetKey kSetKeys[] = {{"Set_1", "1"}, {"Set_2", "4"}, {"Set_3", "2"},
                                     {"Set_4", "5"}, {"Set_5", "3"}, {"Set_6", "6"}};
// Used when a key's own default is out of range too, such as default 6 in a build with five
// scenes.
constexpr int kFallbackScene = 1;

// Accepts a whole decimal number with blanks or tabs around it: " 4 " gives 4, while "4a", "4.0",
// "+4", an empty text and a number too large for int give nothing.
std::optional<int> ParseDecimal(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t");
    size_t end = text.find_last_not_of(" \t");
    if (begin == std::string::npos) return std::nullopt;
    int value = 0;
    const char* first = text.data() + begin;
    const char* last = text.data() + end + 1;
    auto r = std::from_chars(first, last, value);
    // Parsing stops quietly at the first character that does not fit, so the end must be checked
    // to refuse "4a".
    if (r.ec != std::errc() || r.ptr != last) return std::nullopt;
    return value;
}

// Index 0 is not accepted as a level; with seven scenes in the build, 1 to 6 pass.
bool IsLevelScene(std::optional<int> buildIndex) {
    return buildIndex && *buildIndex >= 1 && *buildIndex < eng::SceneManager::sceneCountInBuildSettings();
}

// A bad remote value must never reach the scene loader.
int SceneFromRemote(const RemoteSetKey& k) {
    std::string text = eng::Services::Analytics().GetRemoteValue(k.key, k.defaultText);
    std::optional<int> value = ParseDecimal(text);
    if (IsLevelScene(value)) return *value;
    std::optional<int> fallback = ParseDecimal(k.defaultText);
    int chosen = IsLevelScene(fallback) ? *fallback : kFallbackScene;
    eng::Log::Warning(std::string("Remote value ") + k.key + " = \"" + text +
                      "\" is not the build index of a level scene; using " + std::to_string(chosen));
    return chosen;
}

eng::AnalyticsParams ScoreParams(std::optional<int> score) {
    // No score sends no parameter at all, which keeps it distinct from a score of 0.
    if (!score) return {};
    return {{"score", static_cast<long long>(*score)}};
}

void ApplyRemoteSceneSet() {
    GameManager* game = GameManager::Instance();
    if (!game) {
        eng::Log::Error("Remote configuration arrived but there is no GameManager; no scene is loaded");
        return;
    }
    // The set is stored before the load is requested, so the load can already see the new scenes.
    game->SceneSet = AnalyticsManager::OnRemoteConfigLoaded();
    game->LoadCurrentLevelScene();
}

// One handler for the whole run, so every subscription is the same one.
const eng::Action& SceneSetHandler() {
    static const eng::Action handler = eng::Action(&ApplyRemoteSceneSet);
    return handler;
}

}  // namespace

std::vector<int> AnalyticsManager::OnRemoteConfigLoaded() {
    std::vector<int> set;
    // A bad value is replaced, not skipped, so the set keeps one entry per key and the later
    // scenes keep their positions.
    for (const auto& k : kSetKeys) set.push_back(SceneFromRemote(k));
    return set;
}

void AnalyticsManager::LogLevelStartEvent(int level) { eng::Services::Analytics().LevelStarted(level); }

void AnalyticsManager::LogLevelCompleteEvent(int level, std::optional<int> score) {
    eng::Services::Analytics().LevelCompleted(level, ScoreParams(score));
}

void AnalyticsManager::LogLevelFailEvent(int level, std::optional<int> score) {
    eng::Services::Analytics().LevelFailed(level, ScoreParams(score));
}

void AnalyticsManager::InitCallback() {
    eng::ISocialSdk& social = eng::Services::Social();
    if (social.IsInitialized())
        social.ActivateApp();
    else
        eng::Log::Info("Failed to Initialize the Social SDK");
}

void AnalyticsManager::PelorineInitCallback() { eng::Log::Info("Pelorine Initialized"); }

void AnalyticsManager::Awake() {
    eng::ISocialSdk& social = eng::Services::Social();
    // An SDK that is already running is activated directly; otherwise activation waits for
    // InitCallback, which checks again because initialization may have failed.
    if (social.IsInitialized())
        social.ActivateApp();
    else
        social.Init(&AnalyticsManager::InitCallback);
    eng::DontDestroyOnLoad(gameObject());
}

// This handler holds no reference to the manager, so unlike PelorineInitCallback it stays valid
// after the object is destroyed.
void AnalyticsManager::OnEnable() { eng::Services::Analytics().OnRemoteConfigLoaded.Add(SceneSetHandler()); }

void AnalyticsManager::Start() {
    eng::IAnalyticsClient& client = eng::Services::Analytics();
    // Added before Initialize so that a client which finishes at once is still heard.
    client.OnInitialized.Add(this, &AnalyticsManager::PelorineInitCallback);
    client.Initialize(false, true);
}

// The client outlives scenes and worlds; it must not call back into a destroyed manager.
void AnalyticsManager::OnDestroy() { eng::Services::Analytics().OnInitialized.Remove(this, &AnalyticsManager::PelorineInitCallback); }

}  // namespace Corvane::Games::Managers
