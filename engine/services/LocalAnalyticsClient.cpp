/*
 * Records level events in a local file and serves remote values from another. Initialize only
 * notes the frame; Update then moves on one stage at a time, first raising OnInitialized, then
 * loading the configuration and raising OnRemoteConfigLoaded. The level methods go through Record,
 * which does not look at the stage, so events are also saved before initialisation. GetRemoteValue
 * reads what config_ holds, which is nothing until the second step, so earlier calls get the
 * default.
 */
#include "engine/services/LocalAnalyticsClient.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/AtomicWriter.h"
#include "engine/services/Services.h"

namespace eng {

namespace {

// The visit keeps each value's own type, so numbers stay JSON numbers. A repeated key keeps its
// last value, and an empty set gives {} rather than null.
nlohmann::json ParamsJson(const AnalyticsParams& params) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& p : params) std::visit([&](const auto& v) { out[p.key] = v; }, p.value);
    return out;
}

// Each entry starts with a comma so that the text can follow the level in the log line: key
// "coins" with value 5 gives ", coins 5".
std::string ParamsText(const AnalyticsParams& params) {
    std::string out;
    for (const auto& p : params) {
        out += ", " + p.key + " ";
        std::visit(
            [&](const auto& v) {
                // Text is added as it is, since dump() would put quotes around it.
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                    out += v;
                else
                    out += nlohmann::json(v).dump();
            },
            p.value);
    }
    return out;
}

// The file is replaced whole on every event, so it is never left half written.
bool AppendLine(const std::string& path, const std::string& line, std::string& error) {
    std::string content;
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            // Leaves out the path, which Record puts in front of the message.
            error = "cannot be read to add to it";
            return false;
        }
        std::stringstream s;
        s << in.rdbuf();
        content = s.str();
        // A last line cut short by someone else must not swallow ours.
        if (!content.empty() && content.back() != '\n') content += '\n';
    }
    content += line;
    content += '\n';
    return AtomicWriter::Write(path, content, error);
}

}  // namespace

std::string LocalAnalyticsClient::EventFilePath() {
    return (std::filesystem::path(Services::DataDir()) / "analytics.jsonl").string();
}

std::string LocalAnalyticsClient::RemoteConfigPath() {
    const std::string& chosen = Services::settings().remoteConfigFile;
    if (!chosen.empty()) return chosen;
    return (std::filesystem::path(Services::DataDir()) / "remote-config.json").string();
}

void LocalAnalyticsClient::Initialize(bool existingUser, bool consentSupported) {
    if (stage_ != Stage::Idle) {
        Log::Warning("Analytics client: already initialised; second request ignored");
        return;
    }
    Log::Info(std::string("Analytics client: initialising (existing user: ") + (existingUser ? "yes" : "no") +
              ", consent handling: " + (consentSupported ? "yes" : "no") + ")");
    stage_ = Stage::Starting;
    stageFrame_ = Time::frameCount();
}

void LocalAnalyticsClient::Update() {
    // Each notification waits for a later frame, as a network client's would.
    if (stage_ == Stage::Starting && Time::frameCount() > stageFrame_) {
        // After Initialize on frame 10, OnInitialized comes on frame 11 at the earliest and
        // OnRemoteConfigLoaded on frame 12. The stage changes before the event is raised, so a
        // handler already sees isInitialized() return true.
        stage_ = Stage::Initialized;
        stageFrame_ = Time::frameCount();
        OnInitialized.Raise();
    } else if (stage_ == Stage::Initialized && Time::frameCount() > stageFrame_) {
        stage_ = Stage::ConfigLoaded;
        // Loading comes before the event so that handlers can read the values; the event is raised
        // even when no file was found.
        LoadRemoteConfig();
        OnRemoteConfigLoaded.Raise();
    }
}

void LocalAnalyticsClient::LoadRemoteConfig() {
    std::string path = RemoteConfigPath();
    std::error_code ec;
    // A missing file is an error only when the settings name one; the default file is optional.
    if (!std::filesystem::exists(path, ec)) {
        if (!Services::settings().remoteConfigFile.empty())
            Log::Error(path + ": remote-configuration file not found; remote values use their defaults");
        else
            Log::Info("Remote configuration: no " + path + "; remote values use their defaults");
        return;
    }
    if (config_.Load(path))
        Log::Info("Remote configuration: " + std::to_string(config_.values().size()) + " values from " + path);
}

std::string LocalAnalyticsClient::GetRemoteValue(const std::string& key, const std::string& defaultValue) const {
    const std::string* v = config_.Find(key);
    return v ? *v : defaultValue;
}

void LocalAnalyticsClient::LevelStarted(int level, const AnalyticsParams& params) { Record("level_started", level, params); }
void LocalAnalyticsClient::LevelCompleted(int level, const AnalyticsParams& params) { Record("level_completed", level, params); }
void LocalAnalyticsClient::LevelFailed(int level, const AnalyticsParams& params) { Record("level_failed", level, params); }

void LocalAnalyticsClient::Record(const char* event, int level, const AnalyticsParams& params) {
    nlohmann::json line = {{"event", event}, {"level", level}, {"params", ParamsJson(params)}, {"time", Time::unscaledTime()}};
    Log::Info(std::string("Analytics: ") + event + ", level " + std::to_string(level) + ParamsText(params));
    std::string path = EventFilePath();
    std::string error;
    // dump() without an indent escapes line breaks inside text, so each event stays on one line.
    // When saving fails, the event is logged and not tried again.
    if (!AppendLine(path, line.dump(), error)) Log::Error(path + ": analytics event not saved: " + error);
}

}  // namespace eng
