#pragma once

namespace eng {

/// Which point of a text block sits on its object's position.
enum class TextMeshAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// How the lines of a text block line up with each other.
enum class TextMeshAlignment {
    Left,
    Center,
    Right,
};

}  // namespace eng
