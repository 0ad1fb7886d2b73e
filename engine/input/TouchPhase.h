#pragma once

namespace eng {

/// Where a finger is in its life during the current frame.
enum class TouchPhase {
    Began,       ///< touched this frame
    Moved,       ///< moved this frame
    Stationary,  ///< held still this frame
    Ended,       ///< lifted this frame
    Canceled,    ///< taken away by the system this frame
};

}  // namespace eng
