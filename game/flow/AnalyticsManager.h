#pragma once
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Reflect.h"

namespace Corvane::Games::Managers {

/// Starts the social SDK and the analytics client, turns the remote
/// configuration into the scene set, and forwards level events. Lives in the
/// boot scene and survives every scene change.
class AnalyticsManager : public eng::Behaviour {
    ENG_REFLECTED(AnalyticsManager);

public:
    /// Six build indices read from "Set_1" to "Set_6"; a value that is not a
    /// level scene's build index falls back to its key's default, else to 1.
    static std::vector<int> OnRemoteConfigLoaded();

    static void LogLevelStartEvent(int level);
    static void LogLevelCompleteEvent(int level, std::optional<int> score);
    static void LogLevelFailEvent(int level, std::optional<int> score);

    /// Completion handler of the social SDK's initialisation.
    static void InitCallback();
    /// Handler of the analytics client's initialised notification.
    void PelorineInitCallback();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace Corvane::Games::Managers
