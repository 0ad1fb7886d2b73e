#pragma once

namespace eng {

/// The groups whose volumes the player sets apart; every voice plays on one.
enum class AudioBus {
    Effects,  ///< tools, materials, impacts, the success sting
    Machine,  ///< the excavator's engine and hydraulics, vehicles
    UI,       ///< button taps and menu sounds; keeps playing while the game is paused
};

inline constexpr int kAudioBusCount = 3;

/// "Effects", "Machine", "UI".
const char* AudioBusName(AudioBus bus);

}  // namespace eng
