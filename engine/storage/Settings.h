#pragma once
#include <string>
#include <string_view>

namespace eng {

/// The player's settings (sound, controls, graphics), kept apart from the
/// game's progress preferences in "<data-dir>/settings.json": one JSON object
/// of sections, each an object of keys with bool, number or string values,
/// e.g. {"audio": {"master": 0.8}, "keys": {"lift": "W"}}.
/// Read on first use; a change is written atomically at the end of the frame
/// it happened in (at once when no world runs). A damaged file is reported,
/// kept as "settings.json.bad", and every value falls back to its default.
/// A value of the wrong type is reported once and read as the default.
/// Thread-safe.
class Settings {
public:
    static bool GetBool(std::string_view section, std::string_view key, bool defaultValue);
    /// Integers are numbers without a fraction that fit an int.
    static int GetInt(std::string_view section, std::string_view key, int defaultValue);
    /// Any finite number that fits a float.
    static float GetFloat(std::string_view section, std::string_view key, float defaultValue);
    static std::string GetString(std::string_view section, std::string_view key, std::string_view defaultValue);

    static void SetBool(std::string_view section, std::string_view key, bool value);
    static void SetInt(std::string_view section, std::string_view key, int value);
    /// Refuses NaN and infinities with a log line: JSON cannot hold them.
    static void SetFloat(std::string_view section, std::string_view key, float value);
    static void SetString(std::string_view section, std::string_view key, std::string_view value);

    static bool HasKey(std::string_view section, std::string_view key);
    /// Forgets one section, or every section when `section` is empty.
    static void Clear(std::string_view section = {});
    /// Writes the file now if anything changed since the last write.
    static void Save();
    /// Path of the settings file in the current data folder.
    static std::string FilePath();
    /// Grows by one whenever a value changes or another file is read, so
    /// components that cache settings can tell when to read them again.
    static unsigned long long generation();
};

}  // namespace eng
