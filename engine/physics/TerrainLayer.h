#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

namespace eng {

/// One ground layer painted through the weight maps: a flat colour, or a
/// texture (path under content/) tiled every `tileSize` metres and tinted by `color`.
struct TerrainLayer {
    std::string name;
    Color color = Color::white();
    std::string texturePath;
    Vector2 tileSize{1, 1};
};

}  // namespace eng
