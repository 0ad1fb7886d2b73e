/*
 * Packs the source's settings into a CameraImpulse and hands it to the camera system, which plays
 * it from then on. Later edits to the source leave shakes in flight unchanged.
 */
#include "engine/camera/ImpulseSource.h"

#include "engine/camera/CameraImpulse.h"
#include "engine/camera/VirtualCameraSystem.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

ENG_COMPONENT(eng::ImpulseSource) {
    field("amplitude", &eng::ImpulseSource::amplitude);
    field("frequency", &eng::ImpulseSource::frequency);
    field("duration", &eng::ImpulseSource::duration);
    field("decay", &eng::ImpulseSource::decay);
    field("defaultVelocity", &eng::ImpulseSource::defaultVelocity);
}

namespace eng {

void ImpulseSource::GenerateImpulse(Vector3 velocity) {
    CameraImpulse impulse;
    impulse.velocity = velocity;
    impulse.amplitude = amplitude;
    impulse.frequency = frequency;
    // Negative lengths become 0. With a decay of 0 the impulse is finished as soon as its age
    // reaches the duration, so Displacement never divides by that zero.
    impulse.duration = duration < 0.0f ? 0.0f : duration;
    impulse.decay = decay < 0.0f ? 0.0f : decay;
    // Must come from the same clock the camera system subtracts it from to get the age.
    impulse.startTime = Time::time();
    World::Current().GetSystem<VirtualCameraSystem>().AddImpulse(impulse);
}

}  // namespace eng
