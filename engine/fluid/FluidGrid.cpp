#include "engine/fluid/FluidGrid.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr int kBias = 1 << 20;  // cells are packed as three 21-bit fields

uint64_t Pack(int x, int y, int z) {
    return (static_cast<uint64_t>(x + kBias) & 0x1FFFFF) << 42 | (static_cast<uint64_t>(y + kBias) & 0x1FFFFF) << 21 |
           (static_cast<uint64_t>(z + kBias) & 0x1FFFFF);
}

int CellOf(float v, float inv) { return static_cast<int>(std::floor(v * inv)); }

// The cell itself comes first, then the 13 of the 26 around it whose offset is
// "positive" (the other 13 see this cell as theirs), so each pair of cells is met once.
struct Offsets {
    int d[14][3];
    Offsets() {
        int n = 1;
        d[0][0] = d[0][1] = d[0][2] = 0;
        for (int z = -1; z <= 1; ++z)
            for (int y = -1; y <= 1; ++y)
                for (int x = -1; x <= 1; ++x)
                    if (z > 0 || (z == 0 && (y > 0 || (y == 0 && x > 0)))) {
                        d[n][0] = x;
                        d[n][1] = y;
                        d[n][2] = z;
                        ++n;
                    }
    }
};

}  // namespace

uint32_t FluidGrid::Bucket(int x, int y, int z) const {
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^
                 static_cast<uint32_t>(z) * 83492791u;
    return h & mask_;
}

void FluidGrid::Sort(const std::vector<Vector3>& positions, const std::vector<char>& skip, float inv) {
    const size_t n = positions.size();
    // About two buckets per particle keeps collisions between distant cells rare.
    uint32_t size = 64;
    while (size < n * 2) size <<= 1;
    mask_ = size - 1;
    cellStart_.assign(size + 1, 0);
    bucket_.resize(n);
    key_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Vector3 p = positions[i];
        int x = CellOf(p.x, inv), y = CellOf(p.y, inv), z = CellOf(p.z, inv);
        key_[i] = Pack(x, y, z);
        bucket_[i] = Bucket(x, y, z);
        ++cellStart_[bucket_[i] + 1];
    }
    for (uint32_t c = 0; c < size; ++c) cellStart_[c + 1] += cellStart_[c];
    fill_.assign(cellStart_.begin(), cellStart_.end() - 1);
    sorted_.resize(n);
    for (size_t i = 0; i < n; ++i) sorted_[fill_[bucket_[i]]++] = static_cast<int>(i);
    // A bucket shared by two cells holds them interleaved: order it by cell
    // (then by particle), so each cell is one run. Buckets are tiny.
    for (uint32_t b = 0; b < size; ++b) {
        int lo = cellStart_[b], hi = cellStart_[b + 1];
        if (hi - lo < 2) continue;
        bool mixed = false;
        for (int k = lo + 1; k < hi && !mixed; ++k) mixed = key_[sorted_[k]] != key_[sorted_[lo]];
        if (mixed)
            std::sort(sorted_.begin() + lo, sorted_.begin() + hi,
                      [this](int a, int c) { return key_[a] != key_[c] ? key_[a] < key_[c] : a < c; });
    }
    sortedPos_.resize(n);
    sortedKey_.resize(n);
    sortedSkip_.resize(n);
    for (size_t k = 0; k < n; ++k) {
        sortedPos_[k] = positions[sorted_[k]];
        sortedKey_[k] = key_[sorted_[k]];
        sortedSkip_[k] = skip[sorted_[k]];
    }
}

FluidGrid::Range FluidGrid::RunOf(int x, int y, int z) const {
    const uint64_t key = Pack(x, y, z);
    const uint32_t b = Bucket(x, y, z);
    int lo = cellStart_[b], hi = cellStart_[b + 1];
    while (lo < hi && sortedKey_[lo] != key) ++lo;
    int end = lo;
    while (end < hi && sortedKey_[end] == key) ++end;
    return {lo, end, key};
}

void FluidGrid::FindPairs(float inv, float r2) {
    static const Offsets offsets;
    const int n = static_cast<int>(sorted_.size());
    pairs_.clear();
    Range ranges[14];
    int rangeCount = 0;
    for (int slot = 0; slot < n;) {
        // One cell's run of slots, and the runs of the cells it looks at.
        const Vector3 c = sortedPos_[slot];
        const int cx = CellOf(c.x, inv), cy = CellOf(c.y, inv), cz = CellOf(c.z, inv);
        const Range self = RunOf(cx, cy, cz);
        rangeCount = 0;
        for (int o = 1; o < 14; ++o) {
            Range r = RunOf(cx + offsets.d[o][0], cy + offsets.d[o][1], cz + offsets.d[o][2]);
            if (r.begin < r.end) ranges[rangeCount++] = r;
        }
        for (int a = self.begin; a < self.end; ++a) {
            const Vector3 p = sortedPos_[a];
            const bool skipA = sortedSkip_[a] != 0;
            const int i = sorted_[a];
            auto test = [&](int b) {
                if (skipA && sortedSkip_[b]) return;
                if ((sortedPos_[b] - p).sqrMagnitude() < r2) {
                    pairs_.push_back(i);
                    pairs_.push_back(sorted_[b]);
                }
            };
            for (int b = a + 1; b < self.end; ++b) test(b);
            for (int r = 0; r < rangeCount; ++r)
                for (int b = ranges[r].begin; b < ranges[r].end; ++b) test(b);
        }
        slot = self.end;
    }
}

void FluidGrid::FillRows(size_t n) {
    // Counts first, then each pair written into the rows of its awake ends, in pair order.
    end_.assign(n, 0);
    const size_t m = pairs_.size();
    for (size_t k = 0; k < m; k += 2) {
        int i = pairs_[k], j = pairs_[k + 1];
        if (!Skipped(i)) ++end_[i];
        if (!Skipped(j)) ++end_[j];
    }
    begin_.resize(n);
    int total = 0;
    for (size_t i = 0; i < n; ++i) {
        begin_[i] = total;
        total += end_[i];
        end_[i] = begin_[i];
    }
    list_.resize(static_cast<size_t>(total));
    for (size_t k = 0; k < m; k += 2) {
        int i = pairs_[k], j = pairs_[k + 1];
        if (!Skipped(i)) list_[end_[i]++] = j;
        if (!Skipped(j)) list_[end_[j]++] = i;
    }
}

void FluidGrid::Build(const std::vector<Vector3>& positions, const std::vector<char>& skip, float radius) {
    const float inv = 1.0f / radius;
    skip_ = &skip;
    Sort(positions, skip, inv);
    FindPairs(inv, radius * radius);
    FillRows(positions.size());
    skip_ = nullptr;
}

}  // namespace eng
