/*
 * Converts one window event into at most one input event. The only state kept between calls is the
 * map from device finger ids to small ids: a finger's press adds an entry, its release removes it,
 * and losing focus empties the map.
 */
#include "engine/input/PlatformInputBridge.h"

#include "engine/platform/PlatformEvent.h"

namespace eng {

// Device ids 900 and 901 become 0 and 1. Once 900 lifts, 0 is free again and goes to the next new
// finger, while 901 keeps 1. Returns -1 for an unknown finger when create is false.
int PlatformInputBridge::FingerFor(int64_t deviceId, bool create) {
    auto it = fingers_.find(deviceId);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    int id = 0;
    auto taken = [this](int candidate) {
        for (auto& entry : fingers_)
            if (entry.second == candidate) return true;
        return false;
    };
    while (taken(id)) ++id;
    fingers_[deviceId] = id;
    return id;
}

void PlatformInputBridge::ReleaseFinger(int64_t deviceId) { fingers_.erase(deviceId); }

std::optional<InputEvent> PlatformInputBridge::Convert(const PlatformEvent& e) {
    using P = PlatformEvent::Kind;
    using K = InputEvent::Kind;
    Vector2 at{e.x, e.y};
    switch (e.kind) {
        case P::MouseButtonDown:
        case P::MouseButtonUp:
            return InputEvent::MouseButton(e.button, e.kind == P::MouseButtonDown, at);
        case P::MouseMotion: {
            InputEvent m = InputEvent::MouseMove(at);
            m.delta = {e.dx, e.dy};
            // Tells InputSystem to use the window's own motion instead of comparing positions.
            m.hasDelta = true;
            return m;
        }
        case P::FingerDown:
            return InputEvent::Finger(FingerFor(e.fingerId, true), K::FingerDown, at);
        case P::FingerMotion: {
            int id = FingerFor(e.fingerId, false);
            // The finger's press was not seen, or focus was lost since, so there is no touch to
            // move.
            if (id < 0) return std::nullopt;
            return InputEvent::Finger(id, K::FingerMove, at);
        }
        case P::FingerUp: {
            int id = FingerFor(e.fingerId, false);
            if (id < 0) return std::nullopt;
            // The id was read above because this call forgets it.
            ReleaseFinger(e.fingerId);
            return InputEvent::Finger(id, K::FingerUp, at);
        }
        case P::KeyDown:
            if (e.repeat) return std::nullopt;
            return InputEvent::Key(e.key, true);
        case P::KeyUp:
            return InputEvent::Key(e.key, false);
        case P::WindowResized:
            return InputEvent::Resize({static_cast<float>(e.width), static_cast<float>(e.height)});
        case P::FocusLost: {
            // Fingers still on the screen lose their ids, so their later motion and release are
            // dropped until they press again. The ReleaseAll event ends their touches.
            fingers_.clear();
            InputEvent all;
            all.kind = K::ReleaseAll;
            return all;
        }
        case P::GamepadAdded:
        case P::GamepadRemoved:
            return InputEvent::PadConnection(e.kind == P::GamepadAdded);
        case P::GamepadButtonDown:
        case P::GamepadButtonUp:
            return InputEvent::PadButton(e.key, e.kind == P::GamepadButtonDown);
        case P::GamepadAxis:
            // For a pad axis, dx carries the axis value.
            return InputEvent::PadAxis(e.key, e.dx);
        case P::MouseWheel:
        case P::FocusGained:
        case P::Quit:
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace eng
