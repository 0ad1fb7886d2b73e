#pragma once

namespace eng {

/// What a camera does to the picture before drawing.
enum class CameraClearFlags {
    Skybox,      ///< a sky gradient
    SolidColor,  ///< fill with `backgroundColor`
    Depth,       ///< keep the picture, clear depth only (overlay cameras)
    Nothing,     ///< keep picture and depth
};

}  // namespace eng
