#pragma once

namespace eng {

class Component;

/// How one pulse may be played.
struct HapticOptions {
    bool fallbackVibration = false;  ///< use a plain vibration where haptics are missing
    bool controllerRumble = false;   ///< also rumble game controllers
    Component* sequenceHost = nullptr;  ///< component to run timed pulse patterns on; none needed here
    int controllerId = -1;           ///< -1 means every controller
};

}  // namespace eng
