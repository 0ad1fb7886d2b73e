#pragma once
#include <string>

#include "engine/input/ScriptPlace.h"

namespace eng {

/// One parsed line of an input script.
struct ScriptCommand {
    enum class Kind {
        WaitSeconds,  ///< seconds
        WaitFrames,   ///< frames
        WaitLog,      ///< text, seconds (timeout)
        Down,         ///< pointer, place
        Move,         ///< pointer, place
        Up,           ///< pointer, place (hasPlace false: where the pointer is)
        Tap,          ///< pointer, place
        Drag,         ///< pointer, place, to, seconds
        Key,          ///< text
        KeyDown,      ///< text
        KeyUp,        ///< text
        PadConnect,     ///< a game controller is plugged in
        PadDisconnect,  ///< the game controller goes away
        PadPress,       ///< text (button): down on one frame, up on the next
        PadDown,        ///< text (button)
        PadUp,          ///< text (button)
        PadAxis,        ///< text (axis), value
        Screenshot,   ///< text (file)
        Quit,
    };
    /// Which pointer a pointer command drives.
    enum class Pointer { MouseLeft, MouseRight, MouseMiddle, Finger };

    Kind kind = Kind::Quit;
    Pointer pointer = Pointer::MouseLeft;
    int finger = 0;  ///< Pointer::Finger: its id
    ScriptPlace place;
    bool hasPlace = false;
    ScriptPlace to;
    float seconds = 0;
    float value = 0;  ///< PadAxis: the axis value
    int frames = 0;
    std::string text;
    int line = 0;        ///< line number in the file, from 1
    std::string source;  ///< the line as written, without comment and outer blanks
};

}  // namespace eng
