#pragma once
#include <map>
#include <string>

namespace eng {

/// Remote-configuration values read from a flat JSON object of key to text
/// or number. A missing file gives no values; a damaged file or a bad entry
/// is reported in the log (file, key, what is wrong) and skipped.
class RemoteConfigFile {
public:
    /// Reads `path`; true when it was read and parsed as an object.
    bool Load(const std::string& path);
    /// Parses `text` as if read from `path` (for messages).
    bool Parse(const std::string& text, const std::string& path);

    const std::map<std::string, std::string>& values() const { return values_; }
    /// The text of `key`, or null when absent.
    const std::string* Find(const std::string& key) const;

private:
    std::map<std::string, std::string> values_;
};

}  // namespace eng
