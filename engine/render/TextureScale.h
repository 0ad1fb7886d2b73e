#pragma once
#include "engine/render/Texture2D.h"

namespace eng {

/// Resizes images in place on the CPU (the terrain brushes use it).
class TextureScale {
public:
    /// Nearest-neighbour: new pixel (x, y) takes source pixel
    /// (floor(x × oldWidth / newWidth), floor(y × oldHeight / newHeight)).
    static void Point(Texture2D& texture, int newWidth, int newHeight);
    /// Bilinear: each new pixel samples the old image at its centre.
    static void Bilinear(Texture2D& texture, int newWidth, int newHeight);
};

}  // namespace eng
