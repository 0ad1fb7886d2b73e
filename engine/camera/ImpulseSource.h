#pragma once
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/data/Reflect.h"

namespace eng {

/// Fires camera shakes. The shape of each shake is this source's own
/// settings; the live view shakes whichever virtual camera is live.
class ImpulseSource : public Behaviour {
    ENG_REFLECTED(ImpulseSource);

public:
    float amplitude = 0.15f;       ///< metres of displacement per unit of velocity
    float frequency = 12.0f;       ///< oscillations per second
    float duration = 0.2f;         ///< seconds at full strength
    float decay = 0.6f;            ///< seconds of fade-out afterwards
    Vector3 defaultVelocity{0, -1, 0};  ///< used by GenerateImpulse()

    /// One shake along `velocity`; its length scales the strength.
    void GenerateImpulse(Vector3 velocity);
    /// One shake along `defaultVelocity`.
    void GenerateImpulse() { GenerateImpulse(defaultVelocity); }
};

}  // namespace eng
