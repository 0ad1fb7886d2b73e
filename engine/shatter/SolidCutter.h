#pragma once
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/shatter/Solid.h"

namespace eng {

/// The points p with Dot(normal, p) == offset; `normal` is unit length.
struct CutPlane {
    Vector3 normal{0, 1, 0};
    float offset = 0;
};

/// What a cut makes of a solid.
struct CutResult {
    Solid below;  ///< the part on the side the normal points away from
    Solid above;
};

/// Cuts closed solids with planes and closes each cut with a cap, so that
/// the pieces are closed solids again and their volumes add up to the whole.
class SolidCutter {
public:
    /// Texture coordinates of the caps per unit of length.
    float capUvScale = 1.0f;
    /// Submesh the caps go to.
    int capSubmesh = 0;

    /// One cut. A plane that misses the solid leaves one side empty. A plane
    /// through corners is nudged off them by a hair, so no corner lies on it.
    CutResult Cut(const Solid& solid, CutPlane plane) const;
    /// Every plane in turn through every piece so far (3 planes: up to 8
    /// pieces). A cut that would leave a part smaller than `minVolume` is not
    /// made, so thin slivers stay part of their neighbour.
    std::vector<Solid> CutAll(const Solid& solid, const std::vector<CutPlane>& planes, float minVolume) const;
};

}  // namespace eng
