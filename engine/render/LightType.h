#pragma once

namespace eng {

/// What kind of lamp a Light is.
enum class LightType {
    Directional,  ///< the sun: parallel rays along the object's forward axis, casts the shadow map
    Point,        ///< shines in all directions up to `range`
    Spot,         ///< a cone of `spotAngle` degrees along the object's forward axis, up to `range`
};

}  // namespace eng
