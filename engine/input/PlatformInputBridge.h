#pragma once
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "engine/input/InputEvent.h"

namespace eng {

struct PlatformEvent;

/// Turns window events into input events: renumbers the device's finger ids
/// to small ones (the lowest free, from 0), drops key repeats and events that
/// are not input.
class PlatformInputBridge {
public:
    /// The input event for a window event, or none when it is not input.
    std::optional<InputEvent> Convert(const PlatformEvent& e);

private:
    int FingerFor(int64_t deviceId, bool create);
    void ReleaseFinger(int64_t deviceId);

    std::unordered_map<int64_t, int> fingers_;
};

}  // namespace eng
