#pragma once
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/storage/SaveCodec.h"

namespace eng {

/// Keyed save files in the data folder: a value is stored under a string key
/// in a named file and read back by key. The format is our own: a versioned
/// header with a checksum over the body; values are binary (a 513 x 513
/// height field is one block). A file with a bad checksum, another version or
/// cut short reads as absent, with a log line, and is kept as "<file>.bad"
/// when next written. File names are plain names inside the data folder;
/// others are refused.
/// Every save replaces the file atomically (temporary file, flushed to disk,
/// renamed). What was last read or written is kept in memory, so a save does
/// not read back the file it replaces; a file changed by someone else is
/// noticed by its size and time and read again. Thread-safe.
class SaveFile {
public:
    /// The file used when none is named.
    static constexpr const char* kDefaultFile = "SaveFile.vkf";
    /// Current format version; files of other versions read as absent.
    static constexpr uint32_t kVersion = 1;

    /// Stores `value` under `key` in `file`, keeping the file's other keys. False (logged) on failure.
    template <class T>
    static bool Save(std::string_view key, const T& value, std::string_view file = kDefaultFile) {
        ByteWriter w;
        SaveCodec<T>::Write(w, value);
        return SaveRaw(key, SaveCodec<T>::type, w.bytes, file);
    }
    /// The value under `key` in `file`, or `defaultValue` when the file or key is absent,
    /// damaged or holds another type (the last two with a log line).
    template <class T>
    static T Load(std::string_view key, std::string_view file, T defaultValue) {
        SaveType type{};
        std::string payload;
        if (!LoadRaw(key, file, type, payload)) return defaultValue;
        if (type != SaveCodec<T>::type) {
            Log::Error(std::string(file) + ": key \"" + std::string(key) + "\" holds a " + SaveTypeName(type) + ", not a " +
                       SaveTypeName(SaveCodec<T>::type) + "; using the default");
            return defaultValue;
        }
        ByteReader r(payload);
        T value{};
        if (!SaveCodec<T>::Read(r, value)) {
            Log::Error(std::string(file) + ": key \"" + std::string(key) + "\" cannot be read as a " + SaveTypeName(type) + "; using the default");
            return defaultValue;
        }
        return value;
    }
    /// Load from the default file.
    template <class T>
    static T Load(std::string_view key, T defaultValue) {
        return Load<T>(key, kDefaultFile, std::move(defaultValue));
    }

    static bool KeyExists(std::string_view key, std::string_view file = kDefaultFile);
    /// True when the file is there (even if damaged).
    static bool FileExists(std::string_view file = kDefaultFile);
    /// Removes the file; true when it is gone afterwards.
    static bool DeleteFile(std::string_view file = kDefaultFile);
    /// Removes one key; true when it is gone afterwards.
    static bool DeleteKey(std::string_view key, std::string_view file = kDefaultFile);

    // The untyped layer under Save and Load.
    static bool SaveRaw(std::string_view key, SaveType type, std::string_view payload, std::string_view file);
    static bool LoadRaw(std::string_view key, std::string_view file, SaveType& type, std::string& payload);
};

}  // namespace eng
