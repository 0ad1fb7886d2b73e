#pragma once

namespace eng {

/// How an image is sampled between its pixels.
enum class FilterMode {
    Point,      ///< nearest pixel
    Bilinear,   ///< the four nearest pixels of one mip level
    Trilinear,  ///< bilinear on the two nearest mip levels, blended
};

/// What happens to coordinates outside [0, 1].
enum class TextureWrapMode {
    Repeat,
    Clamp,
};

}  // namespace eng
