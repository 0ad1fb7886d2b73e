#pragma once
#include <string>

namespace eng {

/// Where the local services read and write their files.
struct ServiceSettings {
    /// Folder of "analytics.jsonl" and "remote-config.json"; empty uses the
    /// game's data folder (Storage::DataDir).
    std::string dataDir;
    /// Remote values from this file instead of "<dataDir>/remote-config.json".
    std::string remoteConfigFile;
};

}  // namespace eng
