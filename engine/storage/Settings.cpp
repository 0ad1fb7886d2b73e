/*
 * Keeps settings in memory as one JSON object of sections and writes them back to a file in the
 * data folder. Getters and setters first call Ready, which returns with the shared Store locked
 * and the current folder's file loaded. Setters go through Set to Changed, which marks the
 * document dirty; with a world present the write is left to SettingsFlushSystem, otherwise Save
 * runs at once. Getters look the value up with Find, check its JSON type and fall back to the
 * caller's default.
 */
#include "engine/storage/Settings.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/FloatChars.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/AtomicWriter.h"
#include "engine/storage/JsonParse.h"
#include "engine/storage/Storage.h"
#include "engine/storage/TextPosition.h"

namespace eng {
namespace {

const char* kFileName = "settings.json";

struct Store {
    // Recursive because Ready and Changed call Save, which locks it again on the same thread; a
    // plain mutex would deadlock there.
    std::recursive_mutex mutex;
    bool loaded = false;
    uint64_t folderGeneration = 0;
    // Goes up with each load and each change, so a caller can compare it with an earlier value to
    // see whether settings it holds are stale.
    unsigned long long generation = 0;
    std::string path;
    nlohmann::json doc = nlohmann::json::object();
    bool dirty = false;
    // Set by a logged failure and cleared by the next success, so repeated retries log one line.
    bool lastWriteFailed = false;
    std::set<std::string, std::less<>> reportedTypeErrors;
};

Store& store() {
    static Store s;
    return s;
}

class SettingsFlushSystem final : public WorldSystem {
public:
    int order() const override { return 1001; }
    void EndFrame() override { Settings::Save(); }
    // Catches changes made after the last EndFrame.
    void Shutdown() override { Settings::Save(); }
};

void KeepAsBad(const std::string& path) {
    std::error_code ec;
    std::filesystem::rename(path, path + ".bad", ec);
    if (ec) Log::Error(path + ": could not be kept as " + path + ".bad: " + ec.message());
}

// Moving the file away keeps the next Save from overwriting what was in it.
void Damaged(const std::string& path, const std::string& where, const std::string& what) {
    Log::Error(path + ": " + where + ": " + what + "; kept as " + kFileName + ".bad, settings start from their defaults");
    KeepAsBad(path);
}

// Everything is reset first, so each early return leaves an empty document and the getters give
// their defaults. `dirty` is cleared as well, so a refused file does not by itself cause a write.
void Load(Store& s) {
    s.doc = nlohmann::json::object();
    s.dirty = false;
    s.reportedTypeErrors.clear();
    std::error_code ec;
    auto status = std::filesystem::status(s.path, ec);
    if (!std::filesystem::exists(status)) return;
    std::ifstream in(s.path, std::ios::binary);
    // A folder or a file that cannot be opened stays where it is; it is not renamed to ".bad".
    if (!std::filesystem::is_regular_file(status) || !in) {
        Log::Error(s.path + ": cannot be read as a file; settings start from their defaults");
        return;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    std::string text = buf.str();
    nlohmann::json doc;
    // Also refuses nesting that writing the document back would recurse through.
    if (JsonParseError error; !ParseJsonText(text, doc, error)) {
        Damaged(s.path, error.place, "not valid JSON (" + error.what + ")");
        return;
    }
    if (!doc.is_object()) {
        Damaged(s.path, "line 1, column 1", "expected one JSON object of sections");
        return;
    }
    // One wrong section refuses the whole file. Set relies on this check when it indexes a section
    // as an object.
    for (auto& [name, section] : doc.items()) {
        if (!section.is_object()) {
            Damaged(s.path, "section \"" + name + "\"", std::string("expected an object of keys, found ") + section.type_name());
            return;
        }
    }
    s.doc = std::move(doc);
}

// The caller must hold the returned lock for as long as it uses the document or a pointer into it.
std::unique_lock<std::recursive_mutex> Ready(Store& s) {
    std::unique_lock lock(s.mutex);
    uint64_t gen = Storage::generation();
    if (!s.loaded || s.folderGeneration != gen) {
        // Has to run before the path changes: Save writes to `s.path`, which here still names the
        // old folder's file.
        if (s.loaded && s.dirty) Settings::Save();
        s.path = Settings::FilePath();
        s.folderGeneration = gen;
        s.loaded = true;
        ++s.generation;
        Load(s);
    }
    return lock;
}

void Changed(Store& s) {
    s.dirty = true;
    ++s.generation;
    // With a world, the system's EndFrame does the saving, so several changes in one frame share
    // one write.
    if (World* w = World::CurrentOrNull())
        w->GetSystem<SettingsFlushSystem>();
    else
        Settings::Save();
}

// The result points into the document, so it is valid only under the lock and until the next
// change. Null when the section or key is missing.
const nlohmann::json* Find(Store& s, std::string_view section, std::string_view key) {
    auto sec = s.doc.find(section);
    if (sec == s.doc.end() || !sec->is_object()) return nullptr;
    auto it = sec->find(key);
    return it == sec->end() ? nullptr : &*it;
}

void ReportType(Store& s, std::string_view section, std::string_view key, const char* expected, const nlohmann::json& j) {
    std::string id = std::string(section) + "." + std::string(key);
    // Logged once per key, until Set changes the key or the file is loaded again.
    if (!s.reportedTypeErrors.insert(id).second) return;
    Log::Error(s.path + ": \"" + id + "\" should be " + expected + " but is " + j.type_name() + " " + j.dump() + "; the default is used");
}

template <class T>
void Set(std::string_view section, std::string_view key, T value) {
    Store& s = store();
    auto lock = Ready(s);
    // A missing section is created here as null; `find` on null gives end(), and indexing it by
    // key below turns it into an object.
    nlohmann::json& sec = s.doc[std::string(section)];
    nlohmann::json j(value);
    auto it = sec.find(key);
    // An equal value causes no write and no new generation. Numbers compare by value, so setting
    // 1.0 over a stored 1 changes nothing.
    if (it != sec.end() && *it == j) return;
    sec[std::string(key)] = std::move(j);
    s.reportedTypeErrors.erase(std::string(section) + "." + std::string(key));
    Changed(s);
}

}  // namespace

bool Settings::GetBool(std::string_view section, std::string_view key, bool defaultValue) {
    Store& s = store();
    auto lock = Ready(s);
    const nlohmann::json* j = Find(s, section, key);
    if (!j) return defaultValue;
    if (j->is_boolean()) return j->get<bool>();
    ReportType(s, section, key, "true or false", *j);
    return defaultValue;
}

int Settings::GetInt(std::string_view section, std::string_view key, int defaultValue) {
    Store& s = store();
    auto lock = Ready(s);
    const nlohmann::json* j = Find(s, section, key);
    if (!j) return defaultValue;
    if (j->is_number()) {
        double d = j->get<double>();
        // Accepts 3.0 as 3 but refuses 2.5 and 3000000000. The range is tested before the cast
        // because casting a double outside the int range is undefined; a double holds each int
        // exactly.
        if (std::isfinite(d) && d == std::floor(d) && d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max())
            return static_cast<int>(d);
    }
    ReportType(s, section, key, "a whole number that fits an int", *j);
    return defaultValue;
}

float Settings::GetFloat(std::string_view section, std::string_view key, float defaultValue) {
    Store& s = store();
    auto lock = Ready(s);
    const nlohmann::json* j = Find(s, section, key);
    if (!j) return defaultValue;
    if (j->is_number()) {
        double d = j->get<double>();
        // A number such as 1e39 is finite as a double but beyond the largest float, about 3.4e38,
        // so it yields the default.
        if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max()) return static_cast<float>(d);
    }
    ReportType(s, section, key, "a finite number", *j);
    return defaultValue;
}

std::string Settings::GetString(std::string_view section, std::string_view key, std::string_view defaultValue) {
    Store& s = store();
    auto lock = Ready(s);
    const nlohmann::json* j = Find(s, section, key);
    if (!j) return std::string(defaultValue);
    if (j->is_string()) return j->get<std::string>();
    ReportType(s, section, key, "a string", *j);
    return std::string(defaultValue);
}

void Settings::SetBool(std::string_view section, std::string_view key, bool value) { Set(section, key, value); }
void Settings::SetInt(std::string_view section, std::string_view key, int value) { Set(section, key, value); }

void Settings::SetFloat(std::string_view section, std::string_view key, float value) {
    // Refused before Set, so the value stored earlier stays.
    if (!std::isfinite(value)) {
        Log::Error("Settings.SetFloat(\"" + std::string(section) + "." + std::string(key) + "\") refused a value that is not a finite number");
        return;
    }
    // The shortest decimal that reads back as the same float: 0.9 is stored
    // as 0.9, not as the double nearest the float (0.8999999761581421).
    char text[32];
    auto end = FloatToChars(text, text + sizeof text, value).ptr;
    // The characters are not null-terminated, so they are copied into a string for strtod. Set
    // receives a double, which prints as the same short decimal.
    Set(section, key, std::strtod(std::string(text, end).c_str(), nullptr));
}

void Settings::SetString(std::string_view section, std::string_view key, std::string_view value) {
    Set(section, key, std::string(value));
}

bool Settings::HasKey(std::string_view section, std::string_view key) {
    Store& s = store();
    auto lock = Ready(s);
    // True for a value of the wrong type too, although a getter would return its default for it.
    return Find(s, section, key) != nullptr;
}

void Settings::Clear(std::string_view section) {
    Store& s = store();
    auto lock = Ready(s);
    // An empty section name clears all sections. When there is nothing to remove, both branches
    // return before Changed, so no write follows.
    if (section.empty()) {
        if (s.doc.empty()) return;
        s.doc = nlohmann::json::object();
    } else {
        auto it = s.doc.find(section);
        if (it == s.doc.end()) return;
        s.doc.erase(it);
    }
    Changed(s);
}

void Settings::Save() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    // Uses the Store as it stands and does not call Ready, which itself calls Save.
    if (!s.loaded || !s.dirty) return;
    std::string error;
    if (AtomicWriter::Write(s.path, s.doc.dump(2) + "\n", error)) {
        s.dirty = false;
        s.lastWriteFailed = false;
    } else if (!s.lastWriteFailed) {
        // `dirty` stays set, so the next Save tries again.
        s.lastWriteFailed = true;
        Log::Error("Settings not saved: " + error);
    }
}

// Follows the current data folder, whereas `s.path` keeps the folder that the loaded values came
// from until Ready switches over.
std::string Settings::FilePath() { return (std::filesystem::path(Storage::DataDir()) / kFileName).string(); }

unsigned long long Settings::generation() {
    Store& s = store();
    // Ready may load a new folder's file here, which raises the number before it is returned.
    auto lock = Ready(s);
    return s.generation;
}

}  // namespace eng
