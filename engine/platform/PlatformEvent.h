#pragma once
#include <cstdint>
#include <string>

namespace eng {

/// One event from the window, in engine terms and free of SDL types.
/// Positions are in window pixels with the origin at the bottom left.
struct PlatformEvent {
    enum class Kind {
        MouseButtonDown,  ///< button, x, y
        MouseButtonUp,    ///< button, x, y
        MouseMotion,      ///< x, y, dx, dy (dy positive upwards)
        MouseWheel,       ///< dx, dy in wheel steps
        FingerDown,       ///< fingerId, x, y
        FingerUp,         ///< fingerId, x, y
        FingerMotion,     ///< fingerId, x, y, dx, dy
        KeyDown,          ///< key (SDL key names, e.g. "Left Shift", "W", "Space"); repeat
        KeyUp,            ///< key
        WindowResized,    ///< width, height (drawable pixels)
        FocusLost,        ///< the window lost keyboard focus: held keys and buttons are gone
        FocusGained,      ///< the window got the focus back
        Quit,             ///< the window was closed or the system asked the program to end
        GamepadAdded,       ///< a game controller was plugged in: fingerId is its device index
        GamepadRemoved,     ///< a game controller went away: fingerId is its instance id
        GamepadButtonDown,  ///< key: SDL's button name ("a", "start", "dpup")
        GamepadButtonUp,    ///< key
        GamepadAxis,        ///< key: SDL's axis name ("leftx", "righttrigger"); dx: value, sticks -1..1 y up, triggers 0..1
    };

    Kind kind = Kind::MouseMotion;
    float x = 0, y = 0;    ///< pixels, origin bottom left
    float dx = 0, dy = 0;  ///< relative motion in pixels (wheel: steps)
    int button = 0;        ///< mouse button: 0 left, 1 right, 2 middle, 3+ extra buttons
    int64_t fingerId = 0;  ///< the device's finger id, stable from down to up
    std::string key;       ///< key name as the platform spells it
    bool repeat = false;   ///< KeyDown produced by key repeat
    int width = 0, height = 0;  ///< WindowResized: new drawable size
};

}  // namespace eng
