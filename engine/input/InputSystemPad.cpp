// The game controllers' part of the input state.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"

namespace eng {

// Repeats and releases do not reach this, so the stored frame is that of a real press.
void InputSystem::NotePress(bool finger) {
    lastPressFrame_ = Time::frameCount();
    lastPressWasFinger_ = finger;
}

// Returns false, as Apply does, when the event must stay queued for the next frame.
bool InputSystem::ApplyPad(const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
        case K::PadConnected:
            ++padCount_;
            Log::Info("Gamepad connected (" + std::to_string(padCount_) + " plugged in)");
            return true;
        case K::PadDisconnected:
            // A disconnect without a matching connect is ignored, so the count cannot go below
            // zero.
            if (padCount_ == 0) return true;
            // This frame's presses are seen before the pad that made them goes.
            if (padCount_ == 1)
                for (const std::string& b : pad_.held)
                    if (changedThisFrame_.count("pad " + b)) return false;
            padCount_ = std::max(0, padCount_ - 1);
            Log::Info("Gamepad disconnected (" + std::to_string(padCount_) + " plugged in)");
            // A pad pulled out mid-press must not leave the arm moving.
            if (padCount_ == 0) ReleasePad();
            return true;
        case K::PadAxis: {
            std::string axis = NormalizeKey(e.key);
            if (axis.empty()) return true;
            // The finite test is needed because std::clamp would let NaN through. So 1.5 is stored
            // as 1, while NaN and infinity become 0.
            float v = std::isfinite(e.value) ? std::clamp(e.value, -1.0f, 1.0f) : 0.0f;
            // One value is kept per axis name, whichever pad sent it. Axis events skip Transition,
            // so several can apply in a frame and the last one wins.
            padAxes_[axis] = v;
            return true;
        }
        case K::PadButtonDown:
        case K::PadButtonUp:
            return ApplyPress(pad_, "pad ", e.key, e.kind == K::PadButtonDown);
        default:
            return true;
    }
}

void InputSystem::ReleasePad() {
    // Held buttons are reported as released before the set is cleared. Emptying the axes makes
    // GetPadAxis return 0 for all of them.
    for (const std::string& b : pad_.held) pad_.up.insert(b);
    pad_.held.clear();
    padAxes_.clear();
}

bool InputSystem::GetPadButton(std::string_view name) const { return pad_.held.count(NormalizeKey(name)) > 0; }
bool InputSystem::GetPadButtonDown(std::string_view name) const { return pad_.down.count(NormalizeKey(name)) > 0; }
bool InputSystem::GetPadButtonUp(std::string_view name) const { return pad_.up.count(NormalizeKey(name)) > 0; }

float InputSystem::GetPadAxis(std::string_view name) const {
    // Uses find, so reading an unknown axis adds no entry; it reads 0 without a warning.
    auto it = padAxes_.find(NormalizeKey(name));
    return it == padAxes_.end() ? 0.0f : it->second;
}

}  // namespace eng
