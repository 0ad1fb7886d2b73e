#pragma once
#include <vector>

namespace eng {

/// A rectangular block of normalised heights: `height` rows along z, each of
/// `width` columns along x, stored row by row.
struct HeightBlock {
    int width = 0;
    int height = 0;
    std::vector<float> values;

    HeightBlock() = default;
    /// A block of the given size filled with `fill`.
    HeightBlock(int w, int h, float fill = 0.0f) : width(w), height(h), values(static_cast<size_t>(w > 0 && h > 0 ? w * h : 0), fill) {}

    /// Sample in row `row` (z) and column `column` (x).
    float& At(int row, int column) { return values[static_cast<size_t>(row * width + column)]; }
    float At(int row, int column) const { return values[static_cast<size_t>(row * width + column)]; }
    bool empty() const { return width <= 0 || height <= 0; }
};

}  // namespace eng
