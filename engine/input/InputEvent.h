#pragma once
#include <string>

#include "engine/core/Vector2.h"

namespace eng {

/// One input event in the engine's own terms: positions in pixels with the
/// origin at the bottom left of the screen. Window events and input scripts
/// both arrive as these, so everything after the queue cannot tell them apart.
struct InputEvent {
    enum class Kind {
        MouseMove,     ///< the mouse moved (position, optional delta)
        MouseDown,     ///< a mouse button went down (button, position)
        MouseUp,       ///< a mouse button went up (button, position)
        FingerDown,    ///< a finger touched (fingerId, position)
        FingerMove,    ///< a finger moved (fingerId, position)
        FingerUp,      ///< a finger left the screen (fingerId, position)
        FingerCancel,  ///< the system took a finger away (fingerId)
        KeyDown,       ///< a key went down (key)
        KeyUp,         ///< a key went up (key)
        Resize,        ///< the screen changed size (size)
        ReleaseAll,    ///< focus lost: everything held is let go
        PadConnected,     ///< a game controller was plugged in
        PadDisconnected,  ///< a game controller went away
        PadButtonDown,    ///< a game controller's button went down (key: "a", "leftshoulder", "dpup")
        PadButtonUp,      ///< a game controller's button went up (key)
        PadAxis,          ///< a stick or trigger moved (key: "leftx", "lefty", "righttrigger"; value)
    };

    Kind kind = Kind::MouseMove;
    Vector2 position;        ///< pixels, origin bottom left
    Vector2 delta;           ///< relative motion as the device reported it (locked cursor)
    bool hasDelta = false;   ///< false: the delta is taken from the position change
    Vector2 size;            ///< Resize: new width and height in pixels
    int button = 0;          ///< mouse button: 0 left, 1 right, 2 middle
    int fingerId = 0;        ///< finger id as the device numbers it
    std::string key;         ///< key name in any case ("Left Shift", "w"), or a pad's button or axis name
    float value = 0;         ///< PadAxis: sticks -1..1 (y up), triggers 0..1

    static InputEvent MouseMove(Vector2 position);
    static InputEvent MouseButton(int button, bool down, Vector2 position);
    static InputEvent Finger(int fingerId, Kind kind, Vector2 position);
    static InputEvent Key(std::string name, bool down);
    static InputEvent Resize(Vector2 size);
    static InputEvent PadButton(std::string name, bool down);
    static InputEvent PadAxis(std::string name, float value);
    static InputEvent PadConnection(bool connected);
};

}  // namespace eng
