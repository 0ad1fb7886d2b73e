#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Vector3.h"

namespace eng {

/// Uniform-grid neighbour search. Cells one search radius wide are hashed into
/// a table and filled by a counting sort, so building is linear in the particle
/// count; the particles' positions are copied in cell order, so a cell's
/// candidates are read from one run of memory. Each pair is tested once: a
/// cell looks at itself and at the 13 cells "after" it, once for all the
/// particles in it; the rows are then filled from the pairs. The order of the
/// pairs and of every row depends only on the positions. The buffers are kept
/// between builds: after the first few steps a build allocates nothing.
class FluidGrid {
public:
    /// Sorts `positions` into cells of `radius` and lists, for every particle
    /// not `skip`ped, the others closer than `radius`; skipped particles get
    /// empty rows but appear in the others'.
    void Build(const std::vector<Vector3>& positions, const std::vector<char>& skip, float radius);

    /// Neighbours of particle i: `list()[begin(i)] .. list()[end(i) - 1]`.
    int begin(size_t i) const { return begin_[i]; }
    int end(size_t i) const { return end_[i]; }
    const std::vector<int>& list() const { return list_; }
    /// Every neighbour pair once (at least one of the two not skipped), in a
    /// fixed order: first of a pair is `pairs()[2k]`, second `pairs()[2k + 1]`.
    const std::vector<int>& pairs() const { return pairs_; }
    size_t pairCount() const { return pairs_.size() / 2; }

private:
    struct Range {
        int begin, end;
        uint64_t key;
    };
    uint32_t Bucket(int x, int y, int z) const;
    void Sort(const std::vector<Vector3>& positions, const std::vector<char>& skip, float inv);
    Range RunOf(int x, int y, int z) const;
    void FindPairs(float inv, float r2);
    void FillRows(size_t n);
    bool Skipped(int particle) const { return (*skip_)[particle] != 0; }

    uint32_t mask_ = 0;
    std::vector<int> cellStart_;      // bucket -> first slot; table size + 1
    std::vector<int> fill_;
    std::vector<uint32_t> bucket_;    // per particle
    std::vector<uint64_t> key_;       // per particle: its cell, packed
    std::vector<int> sorted_;         // slot -> particle
    std::vector<Vector3> sortedPos_;  // slot -> position
    std::vector<uint64_t> sortedKey_; // slot -> cell
    std::vector<char> sortedSkip_;    // slot -> skipped
    std::vector<int> pairs_;          // particle pairs, flattened
    std::vector<int> begin_, end_, list_;
    const std::vector<char>* skip_ = nullptr;  // during a build
};

}  // namespace eng
