#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/services/AnalyticsParameter.h"

namespace eng {

/// The publisher's analytics and remote-configuration client as the game
/// sees it. Notifications are raised on the main thread, from Update.
class IAnalyticsClient {
public:
    virtual ~IAnalyticsClient() = default;

    /// Raised once the client is up after Initialize.
    Event<> OnInitialized;
    /// Raised once per launch after Initialize, with stored or default values
    /// when nothing better is available.
    Event<> OnRemoteConfigLoaded;

    /// Starts the client; both notifications follow on later frames.
    virtual void Initialize(bool existingUser, bool consentSupported) = 0;
    virtual bool isInitialized() const = 0;
    /// The remote value of `key` as text, or `defaultValue` when there is none.
    virtual std::string GetRemoteValue(const std::string& key, const std::string& defaultValue) const = 0;

    virtual void LevelStarted(int level, const AnalyticsParams& params = {}) = 0;
    virtual void LevelCompleted(int level, const AnalyticsParams& params = {}) = 0;
    virtual void LevelFailed(int level, const AnalyticsParams& params = {}) = 0;

    /// Called once per frame on the main thread; delivers pending notifications.
    virtual void Update() {}
};

}  // namespace eng
