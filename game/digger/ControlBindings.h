#pragma once
#include <string>
#include <vector>

/// The player's key and game-controller bindings, from the settings file's
/// "keys" and "gamepad" sections:
///   {"keys": {"lift": "W", "lower": "S", "left": "A", "right": "D", "lever": "Space"},
///    "gamepad": {"lever": "a", "deadzone": 0.2}}
/// A key entry may list alternatives separated by commas ("W, Up"). Pad names
/// are SDL's game-controller names; the lever may be a button ("a", "x",
/// "rightshoulder") or a trigger ("righttrigger"). A value that makes no sense
/// is reported and its default used.
struct ControlBindings {
    std::vector<std::string> lift{"W"}, lower{"S"}, left{"A"}, right{"D"}, lever{"Space"};
    std::string padLever = "a";
    /// Stick deflection below this reads as none.
    float deadzone = 0.2f;

    /// The bindings in the settings file now, defaults where it has none.
    static ControlBindings FromSettings();
    /// True for the pad names that are axes rather than buttons ("lefttrigger", "righttrigger").
    static bool IsPadTrigger(const std::string& name);
    /// The first key of a binding, for legends ("W"); empty for an empty list.
    static std::string First(const std::vector<std::string>& keys) { return keys.empty() ? std::string() : keys.front(); }
};
