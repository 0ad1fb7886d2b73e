#pragma once
#include <string>
#include <string_view>

namespace eng {

/// Key-value preferences with int, float and string values, kept in
/// "<data-dir>/prefs.json" as one flat JSON object. Read on first use; a change
/// is written (atomically) at the end of the frame it happened in, or at once
/// when no world runs. A damaged file is reported, kept as "prefs.json.bad",
/// and play goes on with what could be read. Thread-safe.
class PlayerPrefs {
public:
    /// The stored int, or `defaultValue` when absent or not an int.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    /// The stored float, or `defaultValue` when absent or not a float.
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    /// Refuses NaN and infinities with a log line: JSON cannot hold them.
    static void SetFloat(std::string_view key, float value);
    /// The stored string, or `defaultValue` when absent or not a string.
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Writes the file now if anything changed since the last write.
    static void Save();

    /// Path of the preferences file in the current data folder.
    static std::string FilePath();
    /// Writes pending changes, then forgets the values so that the next call
    /// reads the new folder's file (Storage::SetDataDir calls this).
    static void SaveBeforeFolderChange();
};

}  // namespace eng
