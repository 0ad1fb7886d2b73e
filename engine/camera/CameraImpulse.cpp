#include "engine/camera/CameraImpulse.h"

#include <cmath>

#include "engine/core/Mathf.h"

namespace eng {

Vector3 CameraImpulse::Displacement(float age) const {
    if (age < 0.0f || Finished(age)) return Vector3::zero();
    float envelope = 1.0f;
    if (age > duration) {
        float t = Mathf::Clamp01((age - duration) / decay);
        envelope = 1.0f - t * t * (3.0f - 2.0f * t);
    }
    // A sine that starts at zero, so the kick never jumps the view on its first frame.
    float wave = std::sin(2.0f * Mathf::PI * frequency * age);
    return velocity * (amplitude * envelope * wave);
}

}  // namespace eng
