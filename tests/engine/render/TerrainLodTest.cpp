// Terrain level of detail on the CPU side: the drawn surface has no holes
// between chunks at any pair of levels and morphs, a chunk's switch to the
// next level moves nothing, the level follows distance and screen error, and
// an edit re-measures only the chunks under it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/TerrainLod.h"

using namespace eng;

namespace {

// Samples are stored as fractions and multiplied by this to get heights, so a stored 0.5 lies at
// 4.
constexpr float kHeightScale = 8.0f;
constexpr float kCell = 0.5f;

/// Rolling ground with a sharp pit: every level has some error to show.
std::vector<float> Ground(int res) {
    std::vector<float> h(static_cast<size_t>(res) * res);
    for (int z = 0; z < res; ++z)
        for (int x = 0; x < res; ++x) {
            // The waves stay within 0.3 to 0.7, and the pit below lowers that to 0.1 at worst, so
            // samples stay between 0 and 1.
            float v = 0.5f + 0.15f * std::sin(x * 0.37f) * std::cos(z * 0.23f) + 0.05f * std::sin(x * 1.7f + z * 2.3f);
            // The pit covers samples 18 to 22 by 38 to 42. Its steep edges fall between the
            // corners of coarse cells, which gives those levels a clear error.
            if (std::abs(x - 20) < 3 && std::abs(z - 40) < 3) v -= 0.2f;
            h[static_cast<size_t>(z) * res + x] = v;
        }
    return h;
}

// Keeps the samples next to the level data built from them, because Surface and later updates read
// the heights again. A test that edits heights must call Update itself.
struct Lod {
    int res;
    std::vector<float> heights;
    TerrainLod lod;
    explicit Lod(int resolution) : res(resolution), heights(Ground(resolution)) {
        lod.Build(res, kCell, kCell, heights.data(), kHeightScale);
    }
    /// Height of the drawn surface of chunk `c` at sample (x, z): the level's
    /// triangle holding it, with its corners morphed as the shader does.
    float Surface(const TerrainLod::Chunk& c, int x, int z, int level, float morph) const {
        // Each level doubles the cell width: 1 sample at level 0, 2 at level 1, 4 at level 2.
        int s = 1 << level;
        // The clamp puts a sample on the far border into the last cell instead of one past it.
        // With a chunk from 0 to 32 and s = 4, x = 32 would give cell 8; it is held at 7, so cx =
        // 28 and u = 1.
        int cx = c.x0 + std::min((x - c.x0) / s, (c.x1 - c.x0) / s - 1) * s;
        int cz = c.z0 + std::min((z - c.z0) / s, (c.z1 - c.z0) / s - 1) * s;
        float u = static_cast<float>(x - cx) / s, v = static_cast<float>(z - cz) / s;
        auto H = [&](int px, int pz) { return TerrainLod::MorphedHeight(heights.data(), res, kHeightScale, px, pz, level, morph); };
        // The cell is split along the diagonal from (cx + s, cz) to (cx, cz + s). Points with u +
        // v up to 1 are interpolated from the near corner, the others from the opposite corner.
        // Splitting along the other diagonal would give different heights inside the cell.
        if (u + v <= 1.0f) return H(cx, cz) + u * (H(cx + s, cz) - H(cx, cz)) + v * (H(cx, cz + s) - H(cx, cz));
        return H(cx + s, cz + s) + (1 - u) * (H(cx, cz + s) - H(cx + s, cz + s)) + (1 - v) * (H(cx + s, cz) - H(cx + s, cz + s));
    }
};

}  // namespace

TEST(TerrainLod, NeighboursAtAnyLevelsAndMorphsMeetWithinTheSkirt) {
    Lod t(129);
    const auto& chunks = t.lod.chunks();
    const float morphs[] = {0.0f, 0.5f, 1.0f};
    float worstGap = 0;
    for (const auto& a : chunks)
        for (const auto& b : chunks) {
            // Neighbouring chunks share their border samples, so the end of one equals the start
            // of the next. Looking only east and north visits each shared edge once.
            bool eastNeighbour = b.x0 == a.x1 && b.z0 == a.z0;
            bool northNeighbour = b.z0 == a.z1 && b.x0 == a.x0;
            if (!eastNeighbour && !northNeighbour) continue;
            for (int la = 0; la <= a.maxLevel; ++la)
                for (int lb = 0; lb <= b.maxLevel; ++lb)
                    for (float ma : morphs)
                        for (float mb : morphs)
                            for (int i = 0; i <= TerrainLod::kChunkQuads; ++i) {
                                // Walks the shared edge, where both chunks have a surface height
                                // at the same sample.
                                int x = eastNeighbour ? a.x1 : a.x0 + i, z = eastNeighbour ? a.z0 + i : a.z1;
                                // The coarsest level has no next level to morph towards, so its
                                // morph is held at 0.
                                float gap = std::abs(t.Surface(a, x, z, la, la < a.maxLevel ? ma : 0) - t.Surface(b, x, z, lb, lb < b.maxLevel ? mb : 0));
                                worstGap = std::max(worstGap, gap);
                                ASSERT_LE(gap, t.lod.skirtDepth()) << "levels " << la << "/" << lb << " at " << x << "," << z;
                            }
        }
    // Guards against ground so smooth that the gap check would pass without testing anything.
    EXPECT_GT(worstGap, 0.01f) << "the ground should give the levels something to differ on";
}

TEST(TerrainLod, SkirtsRunRoundEveryChunkAndFaceOutwards) {
    Lod t(65);
    TerrainLod::Geometry g = t.lod.BuildGeometry();
    const auto& chunks = t.lod.chunks();
    ASSERT_EQ(g.ranges.size(), chunks.size());
    // Only the first two stored numbers are a sample position; the third is taken as depth below
    // the surface. Terrain heights are left out, so the chunk top is flat at y = 0 and only skirts
    // reach down.
    auto vertex = [&](uint32_t i) { return Vector3(g.vertices[i * 3] * kCell, -g.vertices[i * 3 + 2], g.vertices[i * 3 + 1] * kCell); };
    for (size_t ci = 0; ci < chunks.size(); ++ci) {
        const auto& c = chunks[ci];
        Vector3 centre((c.x0 + c.x1) * 0.5f * kCell, 0, (c.z0 + c.z1) * 0.5f * kCell);
        for (int level = 0; level <= c.maxLevel; ++level) {
            const auto& r = g.ranges[ci][static_cast<size_t>(level)];
            uint32_t skirtCount = g.skirtIndexCounts[ci][static_cast<size_t>(level)];
            int s = 1 << level;
            int side = (c.x1 - c.x0) / s;
            // Each cell is two triangles, so six indices. A chunk 32 samples wide has 16 cells a
            // side at level 1, giving 16 * 16 * 6 = 1536 once the skirt is taken off.
            EXPECT_EQ(r.count - skirtCount, static_cast<uint32_t>(side * side * 6)) << "cells at level " << level;
            float wall = 0;
            // Skirt indices come last in each range, so the loop starts skirtCount before its end.
            for (uint32_t k = r.offset + r.count - skirtCount; k < r.offset + r.count; k += 3) {
                Vector3 a = vertex(g.indices[k]), b = vertex(g.indices[k + 1]), d = vertex(g.indices[k + 2]);
                Vector3 n = Vector3::Cross(b - a, d - a);
                Vector3 mid = (a + b + d) / 3.0f;
                // The direction is kept horizontal because the walls are vertical. A wall
                // triangle's middle lies on the chunk border, so the line from the centre to it
                // points out of the chunk.
                Vector3 out(mid.x - centre.x, 0, mid.z - centre.z);
                EXPECT_GT(Vector3::Dot(n, out), 0.0f) << "a skirt faces into chunk " << ci;
                // Half the length of the cross product is the triangle's area. A gap or a doubled
                // wall would make the sum miss the perimeter.
                wall += n.magnitude() * 0.5f;
            }
            // Walls one unit deep all along the border: area equals the perimeter.
            EXPECT_NEAR(wall, 2.0f * ((c.x1 - c.x0) + (c.z1 - c.z0)) * kCell, 1e-3f) << "chunk " << ci << " level " << level;
        }
    }
}

TEST(TerrainLod, FullyMorphedLevelIsTheNextLevel) {
    // Every sample is compared, not just cell corners, because the finer triangles must also lie
    // flat in the coarser ones. This is what lets a level change at full morph go unseen.
    Lod t(129);
    for (const auto& c : t.lod.chunks())
        for (int level = 0; level < c.maxLevel; ++level)
            for (int z = c.z0; z <= c.z1; ++z)
                for (int x = c.x0; x <= c.x1; ++x)
                    ASSERT_NEAR(t.Surface(c, x, z, level, 1.0f), t.Surface(c, x, z, level + 1, 0.0f), 1e-4f)
                        << "level " << level << " at " << x << "," << z;
}

TEST(TerrainLod, SwitchingLevelHappensOnlyFullyMorphed) {
    Lod t(129);
    TerrainLodSettings settings;
    int chunk = t.lod.ChunkAt(0, 0);
    const auto& c = t.lod.chunks()[static_cast<size_t>(chunk)];
    TerrainLod::Choice previous = t.lod.Select(chunk, {{0, 4, 0}, 600}, settings);
    ASSERT_EQ(previous.level, 0);
    int switches = 0;
    // Walk away from the chunk's corner in small steps.
    for (float d = 0; d < 600; d += 0.02f) {
        // The camera backs away diagonally from the corner, so the distance only grows and the
        // level may never drop. The steps are tiny so that the samples on both sides of a switch
        // land close to morph 1 and morph 0.
        TerrainLod::Choice now = t.lod.Select(chunk, {{-d, 4, -d}, 600}, settings);
        ASSERT_GE(now.level, previous.level);
        if (now.level != previous.level) {
            EXPECT_EQ(now.level, previous.level + 1);
            EXPECT_GT(previous.morph, 0.98f) << "switch to level " << now.level;
            EXPECT_LT(now.morph, 0.02f) << "switch to level " << now.level;
            ++switches;
        }
        previous = now;
    }
    // Each switch moves up one level, so this count also proves that the walk reached the coarsest
    // level.
    EXPECT_EQ(switches, c.maxLevel);
}

TEST(TerrainLod, LevelFollowsDistanceAndScreenError) {
    // Flat ground except one rough chunk.
    const int res = 129;
    std::vector<float> h(static_cast<size_t>(res) * res, 0.5f);
    // Roughness covers samples 0 to 32, the last of which are shared with the neighbours. The flat
    // chunks are therefore taken further off, from sample 64 on.
    for (int z = 0; z <= 32; ++z)
        for (int x = 0; x <= 32; ++x) h[static_cast<size_t>(z) * res + x] += 0.1f * std::sin(x * 1.3f) * std::sin(z * 1.1f);
    TerrainLod lod;
    lod.Build(res, kCell, kCell, h.data(), kHeightScale);
    TerrainLodSettings settings;
    int rough = lod.ChunkAt(0, 0), flat = lod.ChunkAt(0, 64), flatFar = lod.ChunkAt(96, 96);
    // The camera 30 m from both the rough and a flat chunk, seen alike.
    TerrainLod::View view{{-30, 4, 8 + 32 * kCell}, 600};
    auto level = [&](int chunk, TerrainLod::View v) { return lod.Select(chunk, v, settings).level; };
    EXPECT_LT(level(rough, view), level(flat, view)) << "rough ground keeps detail where flat ground drops it";
    EXPECT_EQ(level(flat, {{0, 1, 64 * kCell}, 600}), 0) << "the chunk under the camera";
    EXPECT_EQ(level(flatFar, {{0, 1, 0}, 600}), TerrainLod::kLevels - 1) << "a flat chunk far away";
    // A sharper view (more pixels per radian) never coarsens.
    for (float d : {5.0f, 20.0f, 60.0f, 150.0f})
        EXPECT_LE(level(rough, {{-d, 4, 0}, 2400}), level(rough, {{-d, 4, 0}, 600})) << d << " m";
}

// One edit and the number of chunks it must touch. The region is given as x, y, width and height
// in samples, where y runs along the terrain's z axis.
struct EditCase {
    const char* name;
    TerrainRegion region;
    int chunks;
};

TEST(TerrainLod, EditRemeasuresOnlyTheChunksUnderIt) {
    // Border samples belong to the chunks on both sides. Samples 40 to 45 stay inside one chunk,
    // 30 to 35 straddle the border at 32 and touch two, and the single sample at (32, 32) is a
    // corner of four.
    const EditCase cases[] = {
        {"inside one chunk", {40, 40, 6, 6}, 1},
        {"across a border", {30, 40, 6, 6}, 2},
        {"on a corner sample", {32, 32, 1, 1}, 4},
    };
    for (const EditCase& e : cases) {
        // Two terrain sizes show that the count depends on the edit and not on how many chunks
        // there are.
        for (int res : {129, 513}) {
            Lod t(res);
            // The samples must be changed before Update is called, since it measures whatever the
            // array then holds.
            for (int z = e.region.y; z < e.region.yMax(); ++z)
                for (int x = e.region.x; x < e.region.xMax(); ++x) t.heights[static_cast<size_t>(z) * res + x] -= 0.3f;
            EXPECT_EQ(t.lod.Update(e.region, t.heights.data()), e.chunks) << e.name << " on " << res;
            TerrainLod fresh;
            // A full build from the edited heights is the reference. Comparing every chunk exactly
            // shows that the touched ones were measured afresh and that skipping the rest lost
            // nothing.
            fresh.Build(res, kCell, kCell, t.heights.data(), kHeightScale);
            for (size_t i = 0; i < fresh.chunks().size(); ++i) {
                ASSERT_EQ(t.lod.chunks()[i].error, fresh.chunks()[i].error) << e.name << ", chunk " << i;
                ASSERT_EQ(t.lod.chunks()[i].minHeight, fresh.chunks()[i].minHeight) << e.name << ", chunk " << i;
            }
        }
    }
}
