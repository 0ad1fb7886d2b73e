#pragma once
#include <string>
#include <vector>

#include "engine/core/Vector3.h"

namespace eng {

/// One morph target of a mesh: per-vertex offsets reached at weight 100.
struct BlendShape {
    std::string name;
    std::vector<Vector3> deltaVertices;
    std::vector<Vector3> deltaNormals;  ///< empty: normals are not morphed
};

}  // namespace eng
