/*
 * Splits a square height grid into chunks, measures how far each coarser grid strays from the full
 * one, and picks a grid and a morph per view from that. Build comes first: it stores the
 * resolution and scales that the other members read, and Update then re-measures edited chunks
 * without changing the layout. Select turns the measured errors into distances through
 * SwitchDistance, while BuildGeometry needs only the layout, as it writes sample coordinates and
 * no heights. Chunks are stored row by row, an order that Update, ChunkAt and the geometry's
 * ranges share.
 */
#include "engine/render/TerrainLod.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"

namespace eng {

namespace {

// Reads a sample with both coordinates clamped to the grid, so a neighbour past the edge yields
// the border height.
float At(const float* h, int res, int x, int z) {
    return h[static_cast<size_t>(std::clamp(z, 0, res - 1)) * res + std::clamp(x, 0, res - 1)];
}

// Counts how often the side can be halved, up to kLevels - 1: 32 gives 3, 12 gives 2 because 8
// does not divide it, and an odd side gives 0.
int LevelsDividing(int side) {
    int level = 0;
    while (level + 1 < TerrainLod::kLevels && side % (2 << level) == 0) ++level;
    return level;
}

}  // namespace

// The heights pointer is read here but not kept, which is why Update takes it again.
void TerrainLod::Build(int resolution, float cellX, float cellZ, const float* heights, float heightScale) {
    resolution_ = resolution;
    cellX_ = cellX;
    cellZ_ = cellZ;
    heightScale_ = heightScale;
    chunks_.clear();
    int cells = std::max(0, resolution - 1);
    // Rounds up so that leftover cells get a chunk: 70 samples make 69 cells and (69 + 31) / 32 =
    // 3 chunks a side, the last one 5 cells wide.
    chunksX_ = chunksZ_ = (cells + kChunkQuads - 1) / kChunkQuads;
    for (int cz = 0; cz < cells; cz += kChunkQuads)
        for (int cx = 0; cx < cells; cx += kChunkQuads) {
            Chunk c;
            c.x0 = cx;
            c.z0 = cz;
            c.x1 = std::min(cx + kChunkQuads, cells);
            c.z1 = std::min(cz + kChunkQuads, cells);
            // Both sides must divide evenly, so a chunk 32 by 5 cells stays at level 0.
            c.maxLevel = std::min(LevelsDividing(c.x1 - c.x0), LevelsDividing(c.z1 - c.z0));
            Measure(c, heights);
            chunks_.push_back(c);
        }
}

int TerrainLod::Update(const TerrainRegion& region, const float* heights) {
    if (region.empty() || chunks_.empty()) return 0;
    // A sample on a border belongs to the chunks on both sides.
    int cx0 = std::max(0, (region.x - 1) / kChunkQuads), cz0 = std::max(0, (region.y - 1) / kChunkQuads);
    int cx1 = std::min(chunksX_ - 1, region.xMax() / kChunkQuads), cz1 = std::min(chunksZ_ - 1, region.yMax() / kChunkQuads);
    int updated = 0;
    for (int cz = cz0; cz <= cz1; ++cz)
        for (int cx = cx0; cx <= cx1; ++cx) {
            Chunk& c = chunks_[static_cast<size_t>(cz) * chunksX_ + cx];
            // The index range above is generous, and this test makes it exact. xMax and yMax are
            // exclusive while x1 and z1 are inclusive: a one-sample region at x = 32 touches
            // chunks 0 and 1, one at x = 31 only chunk 0.
            if (region.x > c.x1 || region.xMax() <= c.x0 || region.y > c.z1 || region.yMax() <= c.z0) continue;
            Measure(c, heights);
            ++updated;
        }
    return updated;
}

int TerrainLod::ChunkAt(int x, int z) const {
    // The last sample starts no cell, so x = 64 on a 65-sample grid gives 2 and is clamped to
    // chunk 1.
    int cx = std::clamp(x / kChunkQuads, 0, std::max(0, chunksX_ - 1));
    int cz = std::clamp(z / kChunkQuads, 0, std::max(0, chunksZ_ - 1));
    return cz * chunksX_ + cx;
}

float TerrainLod::CoarseHeight(const float* h, int x, int z, const Chunk& c, int step) const {
    // The coarse cell holding the sample, split along the same diagonal as the fine cells.
    int cx = c.x0 + (x - c.x0) / step * step, cz = c.z0 + (z - c.z0) / step * step;
    // A sample on the far border would start a cell outside the chunk, so it goes to the last cell
    // instead: with x1 = 32 and step 8, x = 32 uses the cell at 24 and u becomes 1.
    if (cx >= c.x1) cx -= step;
    if (cz >= c.z1) cz -= step;
    float u = static_cast<float>(x - cx) / step, v = static_cast<float>(z - cz) / step;
    float h00 = At(h, resolution_, cx, cz), h10 = At(h, resolution_, cx + step, cz);
    float h01 = At(h, resolution_, cx, cz + step), h11 = At(h, resolution_, cx + step, cz + step);
    // The diagonal runs from h10 to h01, where u + v = 1. Each triangle is interpolated from its
    // own right-angled corner, and both formulas agree on the diagonal.
    if (u + v <= 1.0f) return h00 + u * (h10 - h00) + v * (h01 - h00);
    return h11 + (1.0f - u) * (h01 - h11) + (1.0f - v) * (h10 - h11);
}

// Finds the height range and, for each usable level, the largest gap between a sample and the
// coarse surface. Values stay in the 0..1 units of the input until the scaling at the end.
void TerrainLod::Measure(Chunk& c, const float* h) const {
    c.error.fill(0.0f);
    float lo = 1e30f, hi = -1e30f;
    for (int z = c.z0; z <= c.z1; ++z)
        for (int x = c.x0; x <= c.x1; ++x) {
            float v = At(h, resolution_, x, z);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            for (int level = 1; level <= c.maxLevel; ++level)
                c.error[level] = std::max(c.error[level], std::fabs(v - CoarseHeight(h, x, z, c, 1 << level)));
        }
    // Makes the errors non-decreasing and lets levels above maxLevel inherit the largest measured
    // one.
    for (int level = 1; level < kLevels; ++level) c.error[level] = std::max(c.error[level], c.error[level - 1]);
    for (float& e : c.error) e *= heightScale_;
    c.minHeight = lo * heightScale_;
    c.maxHeight = hi * heightScale_;
}

// Walks up from level 0 because each switch distance depends on the one before it.
float TerrainLod::SwitchDistance(int chunk, int level, const TerrainLodSettings& s, float projectionScale) const {
    const Chunk& c = chunks_[static_cast<size_t>(chunk)];
    float previous = 0;
    float d = 0;
    for (int l = 0; l <= level; ++l) {
        float byDistance = s.baseDistance * static_cast<float>(1 << l);
        // The distance at which the next level's error shrinks to pixelError pixels: 0.1 m at
        // scale 600 with a limit of 1.5 gives 40 m. The last level has no coarser grid, so its
        // band is practically endless.
        float byError = l + 1 < kLevels ? c.error[static_cast<size_t>(l + 1)] * projectionScale / std::max(0.01f, s.pixelError) : 1e30f;
        // Each band must be wide enough to morph across.
        d = std::max({byDistance, byError, previous * 1.5f});
        previous = d;
    }
    return d;
}

TerrainLod::Choice TerrainLod::Select(int chunk, const View& view, const TerrainLodSettings& s) const {
    const Chunk& c = chunks_[static_cast<size_t>(chunk)];
    Vector3 lo(c.x0 * cellX_, c.minHeight, c.z0 * cellZ_), hi(c.x1 * cellX_, c.maxHeight, c.z1 * cellZ_);
    Vector3 p = view.position;
    // Per axis, the gap to the box, or 0 when the camera lies within its extent; a camera inside
    // the box gets distance 0.
    float dx = std::max({lo.x - p.x, 0.0f, p.x - hi.x}), dy = std::max({lo.y - p.y, 0.0f, p.y - hi.y}),
          dz = std::max({lo.z - p.z, 0.0f, p.z - hi.z});
    Choice out;
    out.distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    float bandStart = 0;
    for (int level = 0; level < c.maxLevel; ++level) {
        float end = SwitchDistance(chunk, level, s, view.projectionScale);
        if (out.distance < end) {
            // Morphing fills the last part of the band: for a band of 0 to 40 m and a fraction of
            // 0.4 it starts at 24 m, so a chunk at 32 m is half morphed and reaches 1 just as the
            // level switches.
            float morphStart = Mathf::LerpUnclamped(bandStart, end, 1.0f - Mathf::Clamp01(s.morphFraction));
            out.level = level;
            out.morph = Mathf::InverseLerp(morphStart, end, out.distance);
            return out;
        }
        bandStart = end;
    }
    // The coarsest grid has nothing to morph into, so morph stays 0.
    out.level = c.maxLevel;
    out.morph = 0;
    return out;
}

float TerrainLod::skirtDepth() const {
    // Two neighbours each differ from the full grid by at most their error,
    // so their borders are at most the sum apart.
    float worst = 0;
    // Errors never decrease with level, so the one at maxLevel is the chunk's largest.
    for (const Chunk& c : chunks_) worst = std::max(worst, c.error[static_cast<size_t>(c.maxLevel)]);
    return 2.0f * worst + 0.05f * heightScale_ + 0.01f;
}

float TerrainLod::MorphedHeight(const float* h, int res, float heightScale, int x, int z, int level, float morph) {
    float own = At(h, res, x, z);
    // Expects x and z to be multiples of step. Samples also on the next grid keep their height;
    // the others move. Grid coordinates work without a chunk offset because chunks start at
    // multiples of 32, which the largest doubled step, 16, divides.
    int step = 1 << level, twice = step * 2;
    bool oddX = x % twice != 0, oddZ = z % twice != 0;
    float coarse = own;
    // A cell's centre sits on the diagonal that CoarseHeight splits along, so only those two
    // corners count.
    if (oddX && oddZ) coarse = 0.5f * (At(h, res, x + step, z - step) + At(h, res, x - step, z + step));
    else if (oddX) coarse = 0.5f * (At(h, res, x - step, z) + At(h, res, x + step, z));
    else if (oddZ) coarse = 0.5f * (At(h, res, x, z - step) + At(h, res, x, z + step));
    return Mathf::LerpUnclamped(own, coarse, morph) * heightScale;
}

TerrainLod::Geometry TerrainLod::BuildGeometry() const {
    Geometry g;
    int res = resolution_;
    g.vertices.reserve(static_cast<size_t>(res) * res * 3);
    for (int z = 0; z < res; ++z)
        for (int x = 0; x < res; ++x) g.vertices.insert(g.vertices.end(), {static_cast<float>(x), static_cast<float>(z), 0.0f});
    // One hanging copy per border sample, shared by the chunks on both sides and by every level.
    std::vector<uint32_t> skirt(static_cast<size_t>(res) * res, 0);
    auto hanging = [&](int x, int z) {
        uint32_t& i = skirt[static_cast<size_t>(z) * res + x];
        // 0 can stand for "not made yet", as index 0 is a grid sample and hanging copies start at
        // res * res.
        if (i == 0) {
            i = static_cast<uint32_t>(g.vertices.size() / 3);
            g.vertices.insert(g.vertices.end(), {static_cast<float>(x), static_cast<float>(z), 1.0f});
        }
        return i;
    };
    auto sample = [res](int x, int z) { return static_cast<uint32_t>(z * res + x); };
    for (const Chunk& c : chunks_) {
        std::array<Range, kLevels> ranges{};
        std::array<uint32_t, kLevels> skirtCounts{};
        // Levels above maxLevel keep an empty range with count 0.
        for (int level = 0; level <= c.maxLevel; ++level) {
            int s = 1 << level;
            Range r{static_cast<uint32_t>(g.indices.size()), 0};
            for (int z = c.z0; z < c.z1; z += s)
                for (int x = c.x0; x < c.x1; x += s) {
                    uint32_t a = sample(x, z), b = sample(x + s, z), u = sample(x, z + s), ub = sample(x + s, z + s);
                    // Both triangles face +y, as in the full grid.
                    g.indices.insert(g.indices.end(), {a, u, b, b, u, ub});
                }
            size_t cellsEnd = g.indices.size();
            // The border walked so that each wall faces out of the chunk.
            std::vector<std::pair<int, int>> ring;
            // Each run stops short of its end corner, where the next run starts, so no corner
            // appears twice; a 32-cell side at step 8 gives 4 points, 16 in the ring.
            for (int x = c.x0; x < c.x1; x += s) ring.push_back({x, c.z0});
            for (int z = c.z0; z < c.z1; z += s) ring.push_back({c.x1, z});
            for (int x = c.x1; x > c.x0; x -= s) ring.push_back({x, c.z1});
            for (int z = c.z1; z > c.z0; z -= s) ring.push_back({c.x0, z});
            for (size_t i = 0; i < ring.size(); ++i) {
                auto [px, pz] = ring[i];
                // The modulo joins the last point to the first and closes the wall.
                auto [qx, qz] = ring[(i + 1) % ring.size()];
                uint32_t p = sample(px, pz), q = sample(qx, qz), pd = hanging(px, pz), qd = hanging(qx, qz);
                g.indices.insert(g.indices.end(), {p, q, pd, q, qd, pd});
            }
            r.count = static_cast<uint32_t>(g.indices.size()) - r.offset;
            ranges[static_cast<size_t>(level)] = r;
            skirtCounts[static_cast<size_t>(level)] = static_cast<uint32_t>(g.indices.size() - cellsEnd);
        }
        g.ranges.push_back(ranges);
        g.skirtIndexCounts.push_back(skirtCounts);
    }
    return g;
}

}  // namespace eng
