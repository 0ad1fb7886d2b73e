/*
 * Maps one SDL event at a time onto a freshly reset PlatformEvent, converting coordinates to
 * drawable pixels and flipping y so that it grows upwards. SetSizes supplies the scale and
 * drawable size that Translate reads, so it has to be called before events are translated and
 * again when either size changes. On a false return the output holds only default values, and the
 * default kind is MouseMotion, so callers must check the result before using it.
 */
#include "engine/platform/SdlEventTranslator.h"

#include <SDL2/SDL.h>

namespace eng {

void SdlEventTranslator::SetSizes(int windowW, int windowH, int drawableW, int drawableH) {
    // Keeps the last good values when a size is zero or negative, which avoids a division by zero
    // here and a scale of 0 that would collapse later positions.
    if (windowW < 1 || windowH < 1 || drawableW < 1 || drawableH < 1) return;
    // A window 1280 units wide with a 2560 pixel drawable gives a scale of 2.
    scaleX_ = static_cast<float>(drawableW) / windowW;
    scaleY_ = static_cast<float>(drawableH) / windowH;
    drawableW_ = drawableW;
    drawableH_ = drawableH;
}

namespace {
// SDL numbers the buttons left 1, middle 2, right 3, while the engine puts right before middle, so
// subtracting one would swap the two.
int ButtonIndex(Uint8 sdl) {
    switch (sdl) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return sdl;  // extra buttons 4 and up keep their numbers, past the three named
    }
}

/// SDL's raw axis value as the engine reads it: sticks -1..1 with y up (SDL's y
/// points down), triggers 0..1.
float PadAxisValue(SDL_GameControllerAxis axis, Sint16 raw) {
    // The raw range is lopsided, -32768 to 32767, so each side has its own divisor and both ends
    // land exactly on -1 and 1. Triggers rest at 0 and report no negative values, which leaves
    // them in 0..1.
    float v = raw < 0 ? raw / 32768.0f : raw / 32767.0f;
    if (axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY) v = -v;
    return v;
}
}  // namespace

bool SdlEventTranslator::Translate(const SDL_Event& e, PlatformEvent& out) const {
    using K = PlatformEvent::Kind;
    out = PlatformEvent{};
    // With a drawable height of 1440 and a scale of 2, an SDL y of 100 becomes 1440 - 200 = 1240.
    auto pos = [&](int x, int y) {
        out.x = x * scaleX_;
        out.y = drawableH_ - y * scaleY_;
    };
    switch (e.type) {
        case SDL_QUIT:
            out.kind = K::Quit;
            return true;
        case SDL_MOUSEMOTION:
            // Mouse motion that SDL synthesises from a touch is dropped, because the finger events
            // already report the same touch.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            out.kind = K::MouseMotion;
            pos(e.motion.x, e.motion.y);
            out.dx = e.motion.xrel * scaleX_;
            out.dy = -e.motion.yrel * scaleY_;
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) return false;
            out.kind = e.type == SDL_MOUSEBUTTONDOWN ? K::MouseButtonDown : K::MouseButtonUp;
            out.button = ButtonIndex(e.button.button);
            pos(e.button.x, e.button.y);
            return true;
        case SDL_MOUSEWHEEL:
            out.kind = K::MouseWheel;
            out.dx = static_cast<float>(e.wheel.x);
            out.dy = static_cast<float>(e.wheel.y);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            out.kind = e.type == SDL_FINGERDOWN ? K::FingerDown : (e.type == SDL_FINGERUP ? K::FingerUp : K::FingerMotion);
            out.fingerId = static_cast<int64_t>(e.tfinger.fingerId);
            // SDL gives finger positions as fractions of the window, so they are multiplied by the
            // drawable size and not by the scale: 0.25 across a 1280 pixel drawable is 320.
            out.x = e.tfinger.x * drawableW_;
            out.y = (1.0f - e.tfinger.y) * drawableH_;
            out.dx = e.tfinger.dx * drawableW_;
            out.dy = -e.tfinger.dy * drawableH_;
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // The name follows the keyboard layout first; a key without a name there falls back to
            // its physical scancode. A key with neither is dropped, since consumers would have
            // nothing to tell it apart by.
            const char* name = SDL_GetKeyName(e.key.keysym.sym);
            if (!name || !*name) name = SDL_GetScancodeName(e.key.keysym.scancode);
            if (!name || !*name) return false;
            out.kind = e.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp;
            out.key = name;
            out.repeat = e.key.repeat != 0;
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            out.kind = e.type == SDL_CONTROLLERDEVICEADDED ? K::GamepadAdded : K::GamepadRemoved;
            // SDL puts a device index here for an added pad but an instance id for a removed one;
            // SdlGamepads relies on that difference.
            out.fingerId = e.cdevice.which;
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
            if (!name) return false;
            out.kind = e.type == SDL_CONTROLLERBUTTONDOWN ? K::GamepadButtonDown : K::GamepadButtonUp;
            out.key = name;
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto axis = static_cast<SDL_GameControllerAxis>(e.caxis.axis);
            const char* name = SDL_GameControllerGetStringForAxis(axis);
            if (!name) return false;
            out.kind = K::GamepadAxis;
            out.key = name;
            out.dx = PadAxisValue(axis, e.caxis.value);
            return true;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    out.kind = K::WindowResized;
                    // The event carries window units, so the scale from the latest SetSizes call
                    // turns them into drawable pixels.
                    out.width = static_cast<int>(e.window.data1 * scaleX_);
                    out.height = static_cast<int>(e.window.data2 * scaleY_);
                    return true;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    out.kind = K::FocusLost;
                    return true;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    out.kind = K::FocusGained;
                    return true;
                default: return false;
            }
        default: return false;
    }
}

}  // namespace eng
