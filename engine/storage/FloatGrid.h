#pragma once
#include <cstddef>
#include <vector>

namespace eng {

/// A two-dimensional float array stored row after row (first index = row).
/// Height fields travel in this shape to and from save files.
struct FloatGrid {
    int rows = 0;
    int columns = 0;
    std::vector<float> values;  ///< rows * columns, row-major

    FloatGrid() = default;
    FloatGrid(int r, int c, float fill = 0.0f) : rows(r), columns(c), values(static_cast<size_t>(r) * static_cast<size_t>(c), fill) {}

    float& at(int row, int column) { return values[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column)]; }
    float at(int row, int column) const { return values[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column)]; }
    bool empty() const { return values.empty(); }
    bool operator==(const FloatGrid&) const = default;
};

}  // namespace eng
