// The game controllers' part of the input state.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"

namespace eng {

void InputSystem::NotePress(bool finger) {
    lastPressFrame_ = Time::frameCount();
    lastPressWasFinger_ = finger;
}

bool InputSystem::ApplyPad(const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
        case K::PadConnected:
            ++padCount_;
            Log::Info("Gamepad connected (" + std::to_string(padCount_) + " plugged in)");
            return true;
        case K::PadDisconnected:
            if (padCount_ == 0) return true;
            // This frame's presses are seen before the pad that made them goes.
            if (padCount_ == 1)
                for (const std::string& b : padHeld_)
                    if (changedThisFrame_.count("pad " + b)) return false;
            padCount_ = std::max(0, padCount_ - 1);
            Log::Info("Gamepad disconnected (" + std::to_string(padCount_) + " plugged in)");
            // A pad pulled out mid-press must not leave the arm moving.
            if (padCount_ == 0) ReleasePad();
            return true;
        case K::PadAxis: {
            std::string axis = NormalizeKey(e.key);
            if (axis.empty()) return true;
            float v = std::isfinite(e.value) ? std::clamp(e.value, -1.0f, 1.0f) : 0.0f;
            padAxes_[axis] = v;
            return true;
        }
        case K::PadButtonDown:
        case K::PadButtonUp: {
            std::string button = NormalizeKey(e.key);
            if (button.empty()) return true;
            bool down = e.kind == K::PadButtonDown;
            if (padHeld_.count(button) == (down ? 1u : 0u)) return true;
            if (!Transition("pad " + button)) return false;
            if (down) {
                NotePress(false);
                padHeld_.insert(button);
                padDown_.insert(button);
            } else {
                padHeld_.erase(button);
                padUp_.insert(button);
            }
            return true;
        }
        default:
            return true;
    }
}

void InputSystem::ReleasePad() {
    for (const std::string& b : padHeld_) padUp_.insert(b);
    padHeld_.clear();
    padAxes_.clear();
}

bool InputSystem::GetPadButton(std::string_view name) const { return padHeld_.count(NormalizeKey(name)) > 0; }
bool InputSystem::GetPadButtonDown(std::string_view name) const { return padDown_.count(NormalizeKey(name)) > 0; }
bool InputSystem::GetPadButtonUp(std::string_view name) const { return padUp_.count(NormalizeKey(name)) > 0; }

float InputSystem::GetPadAxis(std::string_view name) const {
    auto it = padAxes_.find(NormalizeKey(name));
    return it == padAxes_.end() ? 0.0f : it->second;
}

}  // namespace eng
