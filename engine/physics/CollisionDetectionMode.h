#pragma once

namespace eng {

/// Discrete bodies are tested at the end of each step; continuous ones are
/// swept, so small fast lumps do not pass through the ground.
enum class CollisionDetectionMode {
    Discrete = 0,
    Continuous = 1,
};

}  // namespace eng
