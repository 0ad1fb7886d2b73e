#pragma once

namespace eng {

/// How the window holds the mouse cursor.
enum class CursorLockMode {
    None,      ///< free
    Locked,    ///< held in the window; only relative motion is reported
    Confined,  ///< kept inside the window
};

}  // namespace eng
