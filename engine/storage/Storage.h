#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

/// The per-user data folder that preferences and save files live in.
class Storage {
public:
    /// Uses `path` from now on (created when missing). Pending preference
    /// changes are written to the old folder first.
    static void SetDataDir(std::string path);
    /// The data folder; until set, the per-user folder the platform gives this
    /// game (or "." with a log line when it gives none).
    static std::string DataDir();
    /// Grows by one on every SetDataDir, so caches of folder contents can tell.
    static uint64_t generation();

    /// Full path of a file in the data folder. Only plain file names are taken:
    /// no folders, no "..", nothing absolute; otherwise false with `error` set.
    static bool ResolveFile(std::string_view fileName, std::string& path, std::string& error);
    /// True when `fileName` is a name ResolveFile takes.
    static bool IsPlainFileName(std::string_view fileName);

    /// Forgets the chosen folder (tests).
    static void Reset();
};

}  // namespace eng
