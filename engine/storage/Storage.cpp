/*
 * Keeps one process-wide folder path and a change counter behind a single mutex, and builds file
 * paths inside that folder. The path is filled lazily: the first DataDir call with no folder set
 * asks the platform, and later calls reuse the answer. Switching or resetting the folder first
 * flushes preferences and settings, so pending changes land in the old folder.
 */
#include "engine/storage/Storage.h"

#include <SDL.h>

#include <filesystem>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Settings.h"

namespace eng {
namespace {

struct State {
    std::mutex mutex;
    std::string dataDir;
    uint64_t generation = 0;
};

State& state() {
    static State s;
    return s;
}

std::string PlatformDataDir() {
    char* p = SDL_GetPrefPath("Corvane", "Excavator");
    if (!p) {
        Log::Warning(std::string("No per-user data folder (") + SDL_GetError() + "); using the working folder");
        return ".";
    }
    // Copied before SDL_free releases the buffer. Trailing separators then go, but one character
    // is kept: "/a/b/" becomes "/a/b" while "/" stays.
    std::string dir = p;
    SDL_free(p);
    while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
    return dir;
}

}  // namespace

void Storage::SetDataDir(std::string path) {
    // Both saves run before the lock is taken, since the mutex is not recursive and a save that
    // asks for DataDir would deadlock.
    PlayerPrefs::SaveBeforeFolderChange();
    Settings::Save();
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // A failure is only logged; the path is still adopted below.
    if (ec) Log::Error("Data folder '" + path + "' cannot be created: " + ec.message());
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.dataDir = std::move(path);
    ++s.generation;
}

std::string Storage::DataDir() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.dataDir.empty()) s.dataDir = PlatformDataDir();
    return s.dataDir;
}

uint64_t Storage::generation() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.generation;
}

bool Storage::IsPlainFileName(std::string_view name) {
    if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
    // Refusing ':' also rules out Windows drive prefixes such as "C:".
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
    return true;
}

bool Storage::ResolveFile(std::string_view fileName, std::string& path, std::string& error) {
    if (!IsPlainFileName(fileName)) {
        error = "'" + std::string(fileName) + "' is not a plain file name (no folders, no '..'): refused, it could reach outside the data folder";
        return false;
    }
    // On success `error` is left untouched, as `path` is on refusal.
    path = (std::filesystem::path(DataDir()) / std::string(fileName)).string();
    return true;
}

void Storage::Reset() {
    PlayerPrefs::SaveBeforeFolderChange();
    Settings::Save();
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.dataDir.clear();
    ++s.generation;
}

}  // namespace eng
