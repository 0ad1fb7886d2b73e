#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/input/Touch.h"

namespace eng {

class InputSystem;

/// What game code reads: the current world's input this frame. Without a
/// world every read is empty.
class Input {
public:
    /// Held: button 0 is the pointer (the mouse's left button or the first finger), 1 right, 2 middle.
    static bool GetMouseButton(int button);
    /// Went down this frame.
    static bool GetMouseButtonDown(int button);
    /// Went up this frame.
    static bool GetMouseButtonUp(int button);
    /// The pointer in pixels, origin bottom left.
    static Vector2 mousePosition();

    static int touchCount();
    /// A finger of this frame; an index outside 0..touchCount()-1 throws ArgumentOutOfRangeException.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    /// Keys by name, in any case: "w", "Left Shift", "space", "escape".
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    /// Game-controller buttons and axes by SDL's names ("a", "start", "leftx",
    /// "righttrigger"); sticks -1..1 with y up, triggers 0..1.
    static bool GetPadButton(std::string_view name);
    static bool GetPadButtonDown(std::string_view name);
    static float GetPadAxis(std::string_view name);
    /// True while at least one game controller is plugged in.
    static bool padConnected();
    /// "Mouse X" and "Mouse Y": the pointer's movement this frame, scaled.
    static float GetAxis(std::string_view name);

    /// Screen size in pixels.
    static Vector2 screenSize();

    /// The current world's input system, null without a world.
    static InputSystem* system();
};

}  // namespace eng
