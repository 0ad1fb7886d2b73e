/*
 * Turns haptic kinds into rumble pulses on SDL's first haptic device and counts them.
 * InitializeEngine opens the device, Play looks up a strength and length for the kind and starts
 * the rumble, and ReleaseEngine undoes the opening. Play may be called at any stage: without an
 * open device it still counts and logs.
 */
#include "engine/services/DeviceHaptics.h"

#include <SDL.h>

#include <string>

#include "engine/core/Log.h"

namespace eng {

namespace {

// Strength runs from 0 to 1, as SDL_HapticRumblePlay expects.
struct Pulse {
    float strength;
    Uint32 milliseconds;
};

// Short, distinct taps: notifications a little longer, impacts by weight.
Pulse PulseFor(HapticKind kind) {
    switch (kind) {
        case HapticKind::Selection: return {0.25f, 10};
        case HapticKind::Success: return {0.5f, 40};
        case HapticKind::Warning: return {0.7f, 60};
        case HapticKind::Failure: return {0.9f, 80};
        case HapticKind::LightImpact: return {0.3f, 20};
        case HapticKind::MediumImpact: return {0.6f, 30};
        case HapticKind::HeavyImpact: return {1.0f, 40};
        case HapticKind::RigidImpact: return {0.9f, 15};
        case HapticKind::SoftImpact: return {0.4f, 45};
        case HapticKind::None: break;
    }
    // None and values outside the enum end here; the zero length makes Play skip the device.
    return {0.0f, 0};
}

}  // namespace

const char* HapticKindName(HapticKind kind) {
    // Indexed by enum value, so the order must match HapticKind.
    static const char* names[] = {"Selection",    "Success",     "Warning",     "Failure",    "LightImpact",
                                  "MediumImpact", "HeavyImpact", "RigidImpact", "SoftImpact", "None"};
    int i = static_cast<int>(kind);
    return i >= 0 && i < 10 ? names[i] : "Unknown";
}

DeviceHaptics::~DeviceHaptics() { ReleaseEngine(); }

void DeviceHaptics::InitializeEngine() {
    if (running_) return;
    // Set before anything can fail, so a failed start is not tried again until ReleaseEngine
    // clears it.
    running_ = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        Log::Info(std::string("Haptics: no haptic support here (") + SDL_GetError() + "); pulses are counted only");
        return;
    }
    subsystem_ = true;
    if (SDL_NumHaptics() < 1) {
        Log::Info("Haptics: no haptic device; pulses are counted only");
        return;
    }
    SDL_Haptic* h = SDL_HapticOpen(0);
    if (!h || SDL_HapticRumbleInit(h) != 0) {
        Log::Info(std::string("Haptics: device ") + (SDL_HapticName(0) ? SDL_HapticName(0) : "0") +
                  " cannot rumble; pulses are counted only");
        // The device may have opened and still be unable to rumble. device_ is not set yet, so
        // ReleaseEngine would not close it later.
        if (h) SDL_HapticClose(h);
        return;
    }
    device_ = h;
    Log::Info(std::string("Haptics: playing on ") + (SDL_HapticName(0) ? SDL_HapticName(0) : "device 0"));
}

// Closes the device before its subsystem, and quits the subsystem only if this object started it.
// A second call changes nothing, and the pulse counts are kept.
void DeviceHaptics::ReleaseEngine() {
    if (device_) SDL_HapticClose(static_cast<SDL_Haptic*>(device_));
    device_ = nullptr;
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    subsystem_ = false;
    running_ = false;
}

void DeviceHaptics::Play(HapticKind kind, const HapticOptions& options) {
    ++total_;
    int i = static_cast<int>(kind);
    // A kind outside the array adds to the total only.
    if (i >= 0 && i < static_cast<int>(perKind_.size())) ++perKind_[i];
    Log::Debug(std::string("Haptic pulse ") + HapticKindName(kind));
    // Fallback vibration and controller rumble have no counterpart here: the
    // one device we play on is the platform's first haptic device.
    (void)options;
    Pulse p = PulseFor(kind);
    if (device_ && p.milliseconds > 0) SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(device_), p.strength, p.milliseconds);
}

int DeviceHaptics::pulseCount(HapticKind kind) const {
    int i = static_cast<int>(kind);
    return i >= 0 && i < static_cast<int>(perKind_.size()) ? perKind_[i] : 0;
}

}  // namespace eng
