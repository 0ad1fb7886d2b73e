#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Reflect.h"
#include "game/feedback/HapticType.h"

/// Which SoundBank cue goes with a kind of haptic pulse.
struct HapticCue {
    Corvane::Games::HapticType kind = Corvane::Games::HapticType::None;
    std::string cue;
    float volume = 1.0f;
    bool operator==(const HapticCue&) const = default;
};

/// Lets the ear feel what the hand feels: every haptic pulse that plays
/// (rate limit included, so at most what the phone buzzes) plays the cue of
/// its kind.
class HapticSounds : public eng::Behaviour {
    ENG_REFLECTED(HapticSounds);

public:
    std::vector<HapticCue> cues;

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnPulse(Corvane::Games::HapticType kind);
};
