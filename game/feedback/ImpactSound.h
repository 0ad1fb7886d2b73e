#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/data/Reflect.h"

/// On a body that lands and knocks (a clay lump, a rock, debris): plays the
/// SoundBank cue `cue` where a collision happens, louder for harder hits,
/// at most once per `cooldown` seconds. Many landing at once stay within the
/// mixer's voice limits.
class ImpactSound : public eng::Behaviour {
    ENG_REFLECTED(ImpactSound);

public:
    std::string cue = "ClayThud";
    /// Relative speeds (m/s) from the softest audible knock to full volume.
    float minSpeed = 1.0f;
    float fullSpeed = 6.0f;
    float cooldown = 0.2f;

    void OnCollisionEnter(const eng::Collision& collision) override;

    /// Volume scale for a hit at `speed`; 0 below `minSpeed`.
    float VolumeFor(float speed) const;

private:
    float lastPlayed = -1e9f;
};
