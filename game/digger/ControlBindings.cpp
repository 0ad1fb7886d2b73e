/*
 * Builds the control bindings from the settings, one entry at a time, starting from the defaults
 * in the struct. Key entries are split at commas into lists, while the pad lever is matched
 * against a fixed set of names and the dead zone against a range. A rejected entry logs a warning
 * and leaves its own default in place without affecting the others.
 */
#include "game/digger/ControlBindings.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/storage/Settings.h"

namespace {

constexpr const char* kKeys = "keys";
constexpr const char* kPad = "gamepad";
constexpr float kMaxDeadzone = 0.9f;

std::string Trim(const std::string& s) {
    // Blank text makes both searches return npos, and substr would throw on such a start, hence
    // the test below.
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

void Problem(const char* section, const char* key, const std::string& what) {
    eng::Log::Warning(eng::Settings::FilePath() + ": \"" + section + "\"." + key + ": " + what);
}

std::string Join(const std::vector<std::string>& keys) {
    std::string out;
    for (const std::string& k : keys) out += (out.empty() ? "" : ", ") + k;
    return out;
}

std::string Lower(std::string s) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values other than EOF.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

/// SDL's game-controller button names, and the two triggers.
bool IsPadControl(const std::string& name) {
    static const char* const kNames[] = {"a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick",
                                         "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft", "dpright",
                                         "misc1", "paddle1", "paddle2", "paddle3", "paddle4", "touchpad",
                                         "lefttrigger", "righttrigger"};
    std::string n = Lower(name);
    for (const char* k : kNames)
        if (n == k) return true;
    return false;
}

/// "W, Up" -> {"W", "Up"}; an entry with nothing in it keeps the default.
std::vector<std::string> KeyList(const char* key, const std::vector<std::string>& fallback) {
    // A value of the wrong type is reported by the settings and reads as the default.
    std::string text = eng::Settings::GetString(kKeys, key, Join(fallback));
    std::vector<std::string> out;
    size_t start = 0;
    // The bound includes text.size() because a trailing comma puts start exactly there: "W," gives
    // "W", then an empty piece that is dropped, and the missing comma ends the loop.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string name = Trim(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!name.empty()) out.push_back(name);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // Reached for text such as " , ". The warning names just the first default key, but the whole
    // default list is returned.
    if (out.empty()) {
        Problem(kKeys, key, "names no key; using " + ControlBindings::First(fallback));
        return fallback;
    }
    return out;
}

}  // namespace

bool ControlBindings::IsPadTrigger(const std::string& name) {
    std::string n = Lower(name);
    return n == "lefttrigger" || n == "righttrigger";
}

ControlBindings ControlBindings::FromSettings() {
    // Holds the defaults at this point, so each field below can serve as its own fallback.
    ControlBindings b;
    b.lift = KeyList("lift", b.lift);
    b.lower = KeyList("lower", b.lower);
    b.left = KeyList("left", b.left);
    b.right = KeyList("right", b.right);
    b.lever = KeyList("lever", b.lever);

    std::string padLever = Trim(eng::Settings::GetString(kPad, "lever", b.padLever));
    if (padLever.empty())
        Problem(kPad, "lever", "names no button; using " + b.padLever);
    else if (!IsPadControl(padLever))
        Problem(kPad, "lever", "\"" + padLever + "\" is no game-controller button or trigger; using " + b.padLever);
    else
        b.padLever = padLever;

    float deadzone = eng::Settings::GetFloat(kPad, "deadzone", b.deadzone);
    // Both ends are accepted. The warning spells out the range as text, so it has to change
    // together with kMaxDeadzone.
    if (deadzone < 0.0f || deadzone > kMaxDeadzone)
        Problem(kPad, "deadzone", "must lie in 0..0.9; using " + std::to_string(b.deadzone));
    else
        b.deadzone = deadzone;
    return b;
}
