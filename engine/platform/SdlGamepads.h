#pragma once
#include <unordered_map>

#include "engine/platform/PlatformEvent.h"

namespace eng {

/// The game controllers the window listens to: opens one when it is plugged
/// in and closes it when it goes away, so pads work hot-plugged. Lives as long
/// as the window's event pump; SDL stays behind this file.
class SdlGamepads {
public:
    SdlGamepads();
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    /// Opens or closes the pad a GamepadAdded or GamepadRemoved event names.
    /// False when the event is to be dropped: a device that cannot be opened,
    /// one already open, or one that was never opened.
    bool Handle(const PlatformEvent& e);
    int count() const { return static_cast<int>(open_.size()); }

private:
    bool ready_ = false;
    std::unordered_map<int, void*> open_;  // instance id -> SDL_GameController*, owned
};

}  // namespace eng
