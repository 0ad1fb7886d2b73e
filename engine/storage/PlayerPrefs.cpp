/*
 * Keeps the preferences in one in-memory map and mirrors them to a JSON file in the storage
 * folder. Accessors go through Ready, which locks the store and loads the file if none is loaded
 * or the storage generation has moved on. Setters and deletes mark the store dirty through
 * Changed. The file is then written at the end of the frame if there is a World, or at once if
 * not. Failed writes leave the store dirty and are retried at growing intervals.
 */
#include "engine/storage/PlayerPrefs.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <set>
#include <variant>

#include "engine/core/FloatChars.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/AtomicWriter.h"
#include "engine/storage/JsonParse.h"
#include "engine/storage/Storage.h"
#include "engine/storage/TextPosition.h"

namespace eng {
namespace {

using Value = std::variant<int, float, std::string>;

struct Store {
    // Recursive because Changed and SaveBeforeFolderChange call PlayerPrefs::Save, which locks
    // again, while they hold the lock.
    std::recursive_mutex mutex;
    bool loaded = false;
    // The Storage::generation() for which `values` was loaded; a different number makes Ready load
    // again.
    uint64_t generation = 0;
    std::string path;
    // The transparent comparison lets a string_view be looked up without building a string.
    std::map<std::string, Value, std::less<>> values;
    // True while `values` holds changes the file does not have yet.
    bool dirty = false;
    bool lastWriteFailed = false;
    /// Keys already reported as holding another type, so a read every frame says it once.
    std::set<std::string, std::less<>> typeReported;
    /// After a failed write the frame flush skips this many frames before trying again;
    /// the wait doubles with each failure in a row, up to a cap.
    int retryWait = 0;
    int framesToSkip = 0;
};

Store& store() {
    static Store s;
    return s;
}

const char* kFileName = "prefs.json";

void SaveUnlessBackingOff();

/// Writes pending preference changes once per frame, and at shutdown.
class PrefsFlushSystem final : public WorldSystem {
public:
    int order() const override { return 1000; }
    void EndFrame() override { SaveUnlessBackingOff(); }
    // Calls Save directly, so a pending retry wait does not hold back the last write.
    void Shutdown() override { PlayerPrefs::Save(); }
};

std::string FloatText(float f) {
    char buf[32];
    auto r = FloatToChars(buf, buf + sizeof buf, f);
    std::string s(buf, r.ptr);
    // A float must read back as a float, so it always shows a fraction or exponent.
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
}

// Keys and strings go through the JSON library for quoting and escaping. The map is sorted, so
// equal contents give equal text; an empty map gives "{}".
std::string Serialize(const std::map<std::string, Value, std::less<>>& values) {
    std::string out = "{";
    bool first = true;
    for (auto& [key, value] : values) {
        out += first ? "\n  " : ",\n  ";
        first = false;
        out += nlohmann::json(key).dump() + ": ";
        if (auto* i = std::get_if<int>(&value))
            out += std::to_string(*i);
        else if (auto* f = std::get_if<float>(&value))
            out += FloatText(*f);
        else
            out += nlohmann::json(std::get<std::string>(value)).dump();
    }
    out += first ? "}\n" : "\n}\n";
    return out;
}

// Moves the file aside so that the next save cannot overwrite what the user had. If the rename
// fails, the file stays where it was.
void KeepAsBad(const std::string& path) {
    std::error_code ec;
    std::filesystem::rename(path, path + ".bad", ec);
    if (ec) Log::Error(path + ": could not be kept as " + path + ".bad: " + ec.message());
}

bool ReadValue(const nlohmann::json& j, Value& out) {
    if (j.is_number_integer()) {
        // Unsigned values are compared as uint64_t, since a number above the int64_t range would
        // change its value in the signed comparison. 3000000000 is refused because it exceeds the
        // int maximum of 2147483647.
        if (j.is_number_unsigned() ? j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())
                                   : (j.get<int64_t>() < std::numeric_limits<int>::min() || j.get<int64_t>() > std::numeric_limits<int>::max()))
            return false;
        out = static_cast<int>(j.get<int64_t>());
        return true;
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        // A double such as 1e39 is finite but has no float counterpart, so it is refused rather
        // than converted.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
        out = static_cast<float>(d);
        return true;
    }
    if (j.is_string()) {
        out = j.get<std::string>();
        return true;
    }
    return false;
}

// Starts by emptying the store, so each early return leaves the defaults in force. Unsaved changes
// are dropped too, which is why SaveBeforeFolderChange has to come before a change of folder.
void Load(Store& s) {
    s.values.clear();
    s.dirty = false;
    s.typeReported.clear();
    std::error_code ec;
    auto status = std::filesystem::status(s.path, ec);
    if (!std::filesystem::exists(status)) return;  // no file yet: every key has its default
    std::ifstream in(s.path, std::ios::binary);
    if (!std::filesystem::is_regular_file(status) || !in) {
        Log::Error(s.path + ": cannot be read as a file; preferences start from their defaults");
        return;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    std::string text = buf.str();
    nlohmann::json doc;
    JsonParseError error;
    if (!ParseJsonText(text, doc, error)) {
        Log::Error(s.path + ": " + error.place + ": not valid JSON (" + error.what + "); kept as " + kFileName + ".bad, preferences start from their defaults");
        KeepAsBad(s.path);
        return;
    }
    if (!doc.is_object()) {
        Log::Error(s.path + ": line 1, column 1: expected one JSON object of keys and values; kept as " + kFileName +
                   ".bad, preferences start from their defaults");
        KeepAsBad(s.path);
        return;
    }
    std::string badKeys;
    for (auto& [key, j] : doc.items()) {
        Value v;
        if (ReadValue(j, v))
            s.values.emplace(key, std::move(v));
        else
            badKeys += (badKeys.empty() ? "\"" : ", \"") + key + "\" (" + j.type_name() + ")";
    }
    if (!badKeys.empty()) {
        Log::Error(s.path + ": values that are not an int, a float or a string were dropped: " + badKeys + "; the file is kept as " +
                   kFileName + ".bad and the other " + std::to_string(s.values.size()) + " values stay");
        KeepAsBad(s.path);
        s.dirty = true;  // write back what could be read
    }
}

/// Locks the store and makes sure it holds the current folder's file.
std::unique_lock<std::recursive_mutex> Ready(Store& s) {
    std::unique_lock lock(s.mutex);
    uint64_t gen = Storage::generation();
    if (!s.loaded || s.generation != gen) {
        s.path = PlayerPrefs::FilePath();
        s.generation = gen;
        s.loaded = true;
        Load(s);
    }
    return lock;
}

// Expects the caller to hold the lock. With a World, many changes in one frame cost a single write
// by PrefsFlushSystem; without one, each change is written immediately.
void Changed(Store& s) {
    s.dirty = true;
    if (World* w = World::CurrentOrNull())
        w->GetSystem<PrefsFlushSystem>();
    else
        PlayerPrefs::Save();
}

const char* TypeName(const Value& v) { return std::holds_alternative<int>(v) ? "an int" : std::holds_alternative<float>(v) ? "a float" : "a string"; }

// Returns null both for a missing key and for one of another type; an int is not converted to a
// float. The pointer leads into the map, so it is valid only under the lock and until the entry
// changes.
template <class T>
const T* Find(Store& s, std::string_view key) {
    auto it = s.values.find(key);
    if (it == s.values.end()) return nullptr;
    const T* v = std::get_if<T>(&it->second);
    // The insert succeeds just once per key, which limits the message to one until the next Load.
    if (!v && s.typeReported.insert(std::string(key)).second) {
        Value wanted = T{};
        Log::Error(s.path + ": \"" + std::string(key) + "\" holds " + TypeName(it->second) + ", not " + TypeName(wanted) +
                   "; using the default");
    }
    return v;
}

template <class T>
void Set(std::string_view key, T value) {
    Store& s = store();
    auto lock = Ready(s);
    auto it = s.values.find(key);
    if (it != s.values.end()) {
        // Setting the same value again causes no write, so callers may do it every frame. A value
        // of another type is replaced even if the numbers are equal.
        if (const T* old = std::get_if<T>(&it->second); old && *old == value) return;
        it->second = std::move(value);
    } else {
        s.values.emplace(std::string(key), std::move(value));
    }
    Changed(s);
}

}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    Store& s = store();
    auto lock = Ready(s);
    const int* v = Find<int>(s, key);
    return v ? *v : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    Store& s = store();
    auto lock = Ready(s);
    const float* v = Find<float>(s, key);
    return v ? *v : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    Store& s = store();
    auto lock = Ready(s);
    const std::string* v = Find<std::string>(s, key);
    return v ? *v : std::string(defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, int value) { Set<int>(key, value); }

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    // JSON has no notation for infinity or NaN, so such a value could not be read back from the
    // file.
    if (!std::isfinite(value)) {
        Log::Error("PlayerPrefs.SetFloat(\"" + std::string(key) + "\") refused a value that is not a finite number");
        return;
    }
    Set<float>(key, value);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Set<std::string>(key, std::string(value)); }

// Says only that the key exists. A getter for another type still returns its default.
bool PlayerPrefs::HasKey(std::string_view key) {
    Store& s = store();
    auto lock = Ready(s);
    return s.values.find(key) != s.values.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Store& s = store();
    auto lock = Ready(s);
    auto it = s.values.find(key);
    // Deleting an absent key leaves the store clean and causes no write.
    if (it == s.values.end()) return;
    s.values.erase(it);
    Changed(s);
}

void PlayerPrefs::DeleteAll() {
    Store& s = store();
    auto lock = Ready(s);
    s.values.clear();
    Changed(s);
}

namespace {

// Counted in frames, so that tests and headless runs see the same retries on any machine.
constexpr int kMaxRetryWait = 512;

void Write(Store& s) {
    // With nothing loaded, the map does not reflect any file and must not be written over one.
    if (!s.loaded || !s.dirty) return;
    std::string error;
    if (AtomicWriter::Write(s.path, Serialize(s.values), error)) {
        s.dirty = false;
        s.lastWriteFailed = false;
        s.retryWait = 0;
        return;
    }
    // Kept dirty so that a later frame tries again, but not every frame: a full
    // disk would otherwise see a create and unlink per frame. Said once per failing streak.
    s.retryWait = std::min(std::max(1, s.retryWait * 2), kMaxRetryWait);
    s.framesToSkip = s.retryWait;
    if (!s.lastWriteFailed) {
        s.lastWriteFailed = true;
        Log::Error("Preferences not saved: " + error + "; trying again later");
    }
}

// Each call during a wait uses up one frame of it. After a first failure one frame is skipped and
// the next tries again.
void SaveUnlessBackingOff() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    if (s.lastWriteFailed && s.framesToSkip > 0) {
        --s.framesToSkip;
        return;
    }
    Write(s);
}

}  // namespace

// Does not go through Ready, so it never loads a file, and it ignores the retry wait.
void PlayerPrefs::Save() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    Write(s);
}

std::string PlayerPrefs::FilePath() { return (std::filesystem::path(Storage::DataDir()) / kFileName).string(); }

// Saves to the path remembered at load time, which is still the old folder's. It must run before
// another access sees the new generation, because Ready would then reload and discard pending
// changes.
void PlayerPrefs::SaveBeforeFolderChange() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    Save();
    // Makes the next access load afresh, even if the generation has not changed.
    s.loaded = false;
    s.values.clear();
}

}  // namespace eng
