#pragma once
#include <algorithm>

namespace eng {

/// A rectangle of samples (heights) or cells (weights): columns [x, x + width)
/// along x and rows [y, y + height) along z. Empty when either side is zero.
struct TerrainRegion {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    int xMax() const { return x + width; }
    int yMax() const { return y + height; }
    bool Contains(int column, int row) const { return column >= x && column < xMax() && row >= y && row < yMax(); }
    bool Overlaps(const TerrainRegion& o) const {
        return !empty() && !o.empty() && x < o.xMax() && o.x < xMax() && y < o.yMax() && o.y < yMax();
    }
    /// Smallest rectangle holding both; an empty side contributes nothing.
    static TerrainRegion Union(const TerrainRegion& a, const TerrainRegion& b) {
        if (a.empty()) return b;
        if (b.empty()) return a;
        int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
        int x1 = std::max(a.xMax(), b.xMax()), y1 = std::max(a.yMax(), b.yMax());
        return {x0, y0, x1 - x0, y1 - y0};
    }
    /// Overlap of both; empty when they do not meet.
    static TerrainRegion Intersect(const TerrainRegion& a, const TerrainRegion& b) {
        int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        int x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
        if (x1 <= x0 || y1 <= y0) return {};
        return {x0, y0, x1 - x0, y1 - y0};
    }
    bool operator==(const TerrainRegion&) const = default;
};

}  // namespace eng
