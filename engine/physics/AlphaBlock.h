#pragma once
#include <vector>

namespace eng {

/// A rectangular block of ground-layer weights: `height` rows along z, each of
/// `width` cells along x, each cell holding `layers` weights, stored cell by cell.
struct AlphaBlock {
    int width = 0;
    int height = 0;
    int layers = 0;
    std::vector<float> values;

    AlphaBlock() = default;
    /// A block of the given size filled with `fill`.
    AlphaBlock(int w, int h, int l, float fill = 0.0f)
        : width(w), height(h), layers(l), values(static_cast<size_t>(w > 0 && h > 0 && l > 0 ? w * h * l : 0), fill) {}

    /// Weight of `layer` in row `row` (z) and column `column` (x).
    float& At(int row, int column, int layer) { return values[static_cast<size_t>((row * width + column) * layers + layer)]; }
    float At(int row, int column, int layer) const { return values[static_cast<size_t>((row * width + column) * layers + layer)]; }
    bool empty() const { return width <= 0 || height <= 0 || layers <= 0; }
};

}  // namespace eng
