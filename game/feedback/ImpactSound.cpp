/*
 * Plays a cue at the contact point of a collision, with a volume that grows with the impact speed.
 */
#include "game/feedback/ImpactSound.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "game/feedback/SoundBank.h"

ENG_COMPONENT(ImpactSound) {
    field("cue", &ImpactSound::cue);
    field("minSpeed", &ImpactSound::minSpeed);
    field("fullSpeed", &ImpactSound::fullSpeed);
    field("cooldown", &ImpactSound::cooldown);
}

float ImpactSound::VolumeFor(float speed) const {
    // Written as a negated test so that a NaN speed is silent too.
    if (!(speed >= minSpeed)) return 0.0f;
    float span = std::max(fullSpeed - minSpeed, 1e-3f);
    // With the default speeds, 1 m/s gives 0.25, 3.5 m/s gives 0.625 and 6 m/s or more gives 1.
    return std::clamp(0.25f + 0.75f * (speed - minSpeed) / span, 0.0f, 1.0f);
}

void ImpactSound::OnCollisionEnter(const eng::Collision& collision) {
    float now = eng::Time::time();
    if (now - lastPlayed < cooldown) return;
    float volume = VolumeFor(collision.relativeVelocity.magnitude());
    if (volume <= 0.0f) return;
    // Set only for audible hits, so a soft touch does not start the cooldown and mute a hard
    // knock.
    lastPlayed = now;
    eng::Vector3 at = collision.contactCount() > 0 ? collision.GetContact(0).point : transform()->position();
    SoundBank::PlayAt(cue, at, volume);
}
