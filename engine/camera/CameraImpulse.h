#pragma once
#include "engine/core/Vector3.h"

namespace eng {

/// One shake in flight: a wave along `velocity` that holds its strength for
/// `duration` seconds and then fades out over `decay` seconds.
struct CameraImpulse {
    Vector3 velocity;        ///< direction and strength of the kick
    float amplitude = 1.0f;  ///< metres of displacement per unit of velocity
    float frequency = 12.0f; ///< oscillations per second
    float duration = 0.2f;   ///< seconds at full strength
    float decay = 0.7f;      ///< seconds of fade-out after `duration`
    float startTime = 0.0f;  ///< scaled time at which it was fired

    /// Offset of the view `age` seconds after firing; zero once it has faded.
    Vector3 Displacement(float age) const;
    /// True once the impulse no longer moves the view.
    bool Finished(float age) const { return age >= duration + decay; }
};

}  // namespace eng
