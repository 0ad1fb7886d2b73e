#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Vector3.h"

namespace eng {

/// Uniform-grid neighbour search: cells one interaction radius wide, hashed
/// into a table and filled by a counting sort, so building it is linear in the
/// particle count and the neighbour order depends only on the positions.
class FluidGrid {
public:
    /// Sorts `positions` into cells of `cellSize`.
    void Build(const std::vector<Vector3>& positions, float cellSize);
    /// For every particle not `skip`ped, the others closer than the cell size
    /// (compressed rows: neighbours of i are `list[start[i]] .. list[start[i + 1] - 1]`);
    /// skipped particles get empty rows but appear in the others'.
    void Neighbours(const std::vector<Vector3>& positions, const std::vector<char>& skip, std::vector<int>& start,
                    std::vector<int>& list) const;

private:
    uint32_t CellOf(Vector3 p) const;
    uint32_t Hash(int x, int y, int z) const;

    float cellSize_ = 1.0f;
    float inv_ = 1.0f;
    uint32_t mask_ = 0;
    std::vector<int> cellStart_;  // table size + 1
    std::vector<int> sorted_;     // particle indices by cell
    std::vector<uint32_t> cells_;
    std::vector<int> fill_;
};

}  // namespace eng
