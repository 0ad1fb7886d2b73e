#include "engine/fluid/FluidGrid.h"

#include <algorithm>
#include <cmath>

namespace eng {

uint32_t FluidGrid::Hash(int x, int y, int z) const {
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^
                 static_cast<uint32_t>(z) * 83492791u;
    return h & mask_;
}

uint32_t FluidGrid::CellOf(Vector3 p) const {
    return Hash(static_cast<int>(std::floor(p.x * inv_)), static_cast<int>(std::floor(p.y * inv_)),
                static_cast<int>(std::floor(p.z * inv_)));
}

void FluidGrid::Build(const std::vector<Vector3>& positions, float cellSize) {
    cellSize_ = cellSize;
    inv_ = 1.0f / cellSize;
    // About two buckets per particle keeps collisions between distant cells rare.
    uint32_t size = 64;
    while (size < positions.size() * 2) size <<= 1;
    mask_ = size - 1;
    cellStart_.assign(size + 1, 0);
    std::vector<uint32_t>& cells = cells_;
    cells.resize(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        cells[i] = CellOf(positions[i]);
        ++cellStart_[cells[i] + 1];
    }
    for (uint32_t c = 0; c < size; ++c) cellStart_[c + 1] += cellStart_[c];
    std::vector<int>& fill = fill_;
    fill.assign(cellStart_.begin(), cellStart_.end() - 1);
    sorted_.resize(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) sorted_[fill[cells[i]]++] = static_cast<int>(i);
}

void FluidGrid::Neighbours(const std::vector<Vector3>& positions, const std::vector<char>& skip,
                           std::vector<int>& start, std::vector<int>& list) const {
    const float r2 = cellSize_ * cellSize_;
    start.assign(positions.size() + 1, 0);
    list.clear();
    uint32_t visited[27];
    for (size_t i = 0; i < positions.size(); ++i) {
        if (skip[i]) {
            start[i + 1] = static_cast<int>(list.size());
            continue;
        }
        Vector3 p = positions[i];
        int cx = static_cast<int>(std::floor(p.x * inv_)), cy = static_cast<int>(std::floor(p.y * inv_)),
            cz = static_cast<int>(std::floor(p.z * inv_));
        int seen = 0;
        for (int dz = -1; dz <= 1; ++dz)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    uint32_t h = Hash(cx + dx, cy + dy, cz + dz);
                    // Two neighbouring cells may share a bucket: visit it once.
                    if (std::find(visited, visited + seen, h) != visited + seen) continue;
                    visited[seen++] = h;
                    for (int k = cellStart_[h]; k < cellStart_[h + 1]; ++k) {
                        int j = sorted_[k];
                        if (j == static_cast<int>(i)) continue;
                        if ((positions[j] - p).sqrMagnitude() < r2) list.push_back(j);
                    }
                }
        start[i + 1] = static_cast<int>(list.size());
    }
}

}  // namespace eng
