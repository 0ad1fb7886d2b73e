#pragma once

namespace eng {

/// How Rigidbody::AddForce reads its vector.
enum class ForceMode {
    Force = 0,           ///< newtons, applied over the next step
    Impulse = 1,         ///< newton-seconds, applied at once
    VelocityChange = 2,  ///< metres per second, at once, whatever the mass
    Acceleration = 5,    ///< metres per second squared over the next step, whatever the mass
};

}  // namespace eng
