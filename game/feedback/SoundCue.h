#pragma once
#include <string>

#include "engine/audio/AudioBus.h"
#include "engine/core/Vector2.h"

/// A named one-shot the game plays at a moment (a tap, a thud, the success
/// sting): which clip, on which bus, how loud, how varied.
struct SoundCue {
    /// What callers ask for (exact, case-sensitive), e.g. "ClayThud".
    std::string name;
    /// Content path of the WAV file.
    std::string clip;
    eng::AudioBus bus = eng::AudioBus::Effects;
    float volume = 1.0f;
    /// Each play picks a pitch in [x, y].
    eng::Vector2 pitchRange{1.0f, 1.0f};
    /// Heard from where it happens (PlayAt); otherwise the same everywhere.
    bool spatial = true;
    float minDistance = 3.0f;
    float maxDistance = 60.0f;
    /// Voices of a higher priority are never taken for lower ones (menus over falling rubble).
    int priority = 0;
    bool operator==(const SoundCue&) const = default;
};
