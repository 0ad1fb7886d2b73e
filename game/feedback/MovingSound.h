#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/data/Reflect.h"

/// A loop that is heard while its object moves, rising in pitch with the
/// speed: a truck driving off, a crane trolley. Put it on the moving object
/// (or below it) with an AudioSource holding the loop.
class MovingSound : public eng::Behaviour {
    ENG_REFLECTED(MovingSound);

public:
    eng::Ref<eng::AudioSource> loop;
    /// Speed (m/s) at and above which the loop plays at full volume and `fullPitch`.
    float fullSpeed = 8.0f;
    /// Below this speed the object counts as standing.
    float minSpeed = 0.2f;
    float idlePitch = 0.8f;
    float fullPitch = 1.3f;
    float volume = 1.0f;
    /// How fast the sound follows a change of speed, per second.
    float response = 3.0f;

    void LateUpdate() override;
    void OnDisable() override;

    float level() const { return level_; }

private:
    bool haveLast = false;
    eng::Vector3 last;
    float level_ = 0.0f;
};
