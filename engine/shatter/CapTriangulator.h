#pragma once
#include <array>
#include <vector>

#include "engine/core/Vector2.h"

namespace eng {

/// Fills closed outlines in a plane with triangles: outlines running
/// counter-clockwise are filled, clockwise ones inside them are holes.
class CapTriangulator {
public:
    /// `loops` index into `points`; each triangle comes out counter-clockwise,
    /// as indices into `points`. Outlines that enclose nothing are skipped.
    static std::vector<std::array<int, 3>> Fill(const std::vector<Vector2>& points,
                                                const std::vector<std::vector<int>>& loops);
};

/// Twice the signed area of an outline: positive when it runs counter-clockwise.
float SignedArea2(const std::vector<Vector2>& points, const std::vector<int>& loop);

}  // namespace eng
