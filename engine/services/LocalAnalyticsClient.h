#pragma once
#include <string>

#include "engine/services/IAnalyticsClient.h"
#include "engine/services/RemoteConfigFile.h"

namespace eng {

/// The analytics client of builds without the publisher's network client:
/// events are appended to "<data-dir>/analytics.jsonl" (one JSON object a
/// line) and logged; remote values come from the remote-configuration file
/// (or the defaults), delivered a frame after the initialised notification.
class LocalAnalyticsClient : public IAnalyticsClient {
public:
    void Initialize(bool existingUser, bool consentSupported) override;
    bool isInitialized() const override { return stage_ >= Stage::Initialized; }
    std::string GetRemoteValue(const std::string& key, const std::string& defaultValue) const override;

    void LevelStarted(int level, const AnalyticsParams& params = {}) override;
    void LevelCompleted(int level, const AnalyticsParams& params = {}) override;
    void LevelFailed(int level, const AnalyticsParams& params = {}) override;

    void Update() override;

    /// Path of the event file.
    static std::string EventFilePath();
    /// Path the remote values are read from.
    static std::string RemoteConfigPath();

private:
    enum class Stage { Idle, Starting, Initialized, ConfigLoaded };

    void Record(const char* event, int level, const AnalyticsParams& params);
    void LoadRemoteConfig();

    Stage stage_ = Stage::Idle;
    int stageFrame_ = 0;
    RemoteConfigFile config_;
};

}  // namespace eng
