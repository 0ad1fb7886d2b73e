/*
 * Reads a JSON object into a map from key to text. Load fetches the file and passes its content to
 * Parse, which keeps strings as they are, turns numbers into text and skips other types with a
 * warning. Both clear the map first, so after a failed load no old values remain and Find returns
 * null.
 */
#include "engine/services/RemoteConfigFile.h"

#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/FloatChars.h"
#include "engine/core/Log.h"
#include "engine/storage/JsonParse.h"

namespace eng {

namespace {

std::string NumberText(const nlohmann::json& v) {
    // Integers keep their exact digits this way; as a double, 9007199254740993 would become
    // 9007199254740992.
    if (v.is_number_integer()) return v.dump();
    double d = v.get<double>();
    char buf[64];
    auto r = eng::FloatToChars(buf, buf + sizeof buf, d);
    // The end of the text is taken from r.ptr, not from a closing null.
    return std::string(buf, r.ptr);
}

}  // namespace

bool RemoteConfigFile::Load(const std::string& path) {
    values_.clear();
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    if (in) text << in.rdbuf();
    if (!in || in.bad()) {
        Log::Error(path + ": cannot be read; remote values use their defaults");
        return false;
    }
    return Parse(text.str(), path);
}

bool RemoteConfigFile::Parse(const std::string& text, const std::string& path) {
    values_.clear();
    nlohmann::json root;
    JsonParseError error;
    if (!ParseJsonText(text, root, error)) {
        Log::Error(path + ": not valid JSON at " + error.place + " (" + error.what + "); remote values use their defaults");
        return false;
    }
    if (!root.is_object()) {
        Log::Error(path + ": expected an object of key to text or number, found " + std::string(root.type_name()) +
                   "; remote values use their defaults");
        return false;
    }
    for (auto& [key, value] : root.items()) {
        if (value.is_string()) {
            values_[key] = value.get<std::string>();
        } else if (value.is_number()) {
            values_[key] = NumberText(value);
        } else {
            Log::Warning(path + ": key \"" + key + "\": expected text or a number, found " +
                         std::string(value.type_name()) + "; the key uses its default");
        }
    }
    return true;
}

// The pointer leads into values_, so it must not be kept past the next Load or Parse.
const std::string* RemoteConfigFile::Find(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

}  // namespace eng
