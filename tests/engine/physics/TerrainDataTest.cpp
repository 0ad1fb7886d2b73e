/*
 * Checks the height and layer data of a terrain on its own, without a world or a collider. Blocks
 * are written through the setters and compared through the getters, the raw arrays and the log,
 * which shows how samples are laid out and what happens to bad input. The last test covers the two
 * ways to learn of changes: dirty regions, which can be cleared, and version numbers, which each
 * consumer remembers for itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/physics/TerrainData.h"

using namespace eng;

namespace {

// There is one more sample than there are cells, so 33 samples over 32 units give cells 1 unit
// wide.
TerrainData MakeField(int resolution, Vector3 size) {
    TerrainData d;
    d.SetHeightmapResolution(resolution);
    d.SetSize(size);
    return d;
}

}  // namespace

TEST(TerrainData, ResolutionIsRaisedToTwoToTheNPlusOne) {
    struct Case { int asked, expected; };
    // The result is the next 2^n + 1 within 33 to 4097: 34 goes up to 65, -5 becomes 33 and 100000
    // comes down to 4097. A message appears only when the value had to change.
    for (Case c : {Case{33, 33}, Case{65, 65}, Case{34, 65}, Case{100, 129}, Case{0, 33}, Case{-5, 33}, Case{100000, 4097}}) {
        LogCapture log;
        TerrainData d;
        d.SetHeightmapResolution(c.asked);
        EXPECT_EQ(d.heightmapResolution(), c.expected) << c.asked;
        EXPECT_EQ(log.Contains("not 2^n + 1"), c.asked != c.expected) << c.asked;
    }
}

TEST(TerrainData, BlocksAreRowsAlongZColumnsAlongX) {
    TerrainData d = MakeField(33, {32, 10, 32});
    HeightBlock b(3, 2);  // 3 columns (x), 2 rows (z)
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) b.At(r, c) = 0.1f * static_cast<float>(r * 3 + c + 1);
    // The block's first value lands on sample x = 4, z = 7, so row 1, column 2 (0.6) lands on (6,
    // 8).
    d.SetHeights(4, 7, b);
    EXPECT_FLOAT_EQ(d.GetNormalizedHeight(4, 7), 0.1f);
    EXPECT_FLOAT_EQ(d.GetNormalizedHeight(6, 7), 0.3f);
    EXPECT_FLOAT_EQ(d.GetNormalizedHeight(4, 8), 0.4f);
    EXPECT_FLOAT_EQ(d.GetHeight(6, 8), 6.0f);  // 0.6 of a 10 m range
    // The raw array runs along x first, so a sample's index is z * resolution + x, here 270.
    EXPECT_FLOAT_EQ(d.heightsData()[8 * 33 + 6], 0.6f);
    HeightBlock back = d.GetHeights(4, 7, 3, 2);
    EXPECT_EQ(back.values, b.values);
}

TEST(TerrainData, SetHeightsClampsAndDropsNaN) {
    TerrainData d = MakeField(33, {32, 10, 32});
    HeightBlock b(4, 1);
    // Infinity clamps to 1 like any large value, but NaN has no nearest bound and is stored as 0.
    b.values = {-0.5f, 1.5f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    d.SetHeights(0, 0, b);
    HeightBlock back = d.GetHeights(0, 0, 4, 1);
    EXPECT_EQ(back.values, (std::vector<float>{0.0f, 1.0f, 0.0f, 1.0f}));
}

TEST(TerrainData, OutsideBlocksAreClippedAndLogged) {
    TerrainData d = MakeField(33, {32, 10, 32});
    d.SetName("pit");
    // Clears anything recorded during set-up, so the dirty region below comes from the block
    // alone.
    d.ClearDirtyRegions();
    LogCapture log;
    // The last sample index is 32, so from 31 only 2 of the 4 rows and columns fit; that part is
    // written and the rest is cut off.
    d.SetHeights(31, 31, HeightBlock(4, 4, 0.5f));
    EXPECT_TRUE(log.Contains("TerrainData 'pit': SetHeights block (31, 31) size 4 x 4 reaches outside"));
    EXPECT_EQ(d.dirtyHeights(), (TerrainRegion{31, 31, 2, 2}));
    EXPECT_FLOAT_EQ(d.GetNormalizedHeight(32, 32), 0.5f);
    // Reads past the edge repeat the edge sample instead of reading garbage.
    HeightBlock back = d.GetHeights(30, 30, 5, 5);
    // This entry asks for sample (34, 34) and gets the corner sample (32, 32).
    EXPECT_FLOAT_EQ(back.At(4, 4), 0.5f);
    EXPECT_FLOAT_EQ(back.At(0, 0), 0.0f);
    log.Clear();
    d.SetHeights(0, 0, HeightBlock{});
    EXPECT_TRUE(log.Contains("ignored"));
    HeightBlock wrong(2, 2);
    // Leaves 3 values in a 2 x 2 block; a count that doesn't match the dimensions makes the whole
    // block be ignored.
    wrong.values.pop_back();
    d.SetHeights(0, 0, wrong);
    EXPECT_EQ(log.Count("ignored"), 2);
}

// Each cell is split into two triangles, and heights must be read on the triangle, not blended
// over four corners. At the first point below, a bilinear blend would give 3.75 instead of 5, and
// at the second 1.875 instead of 2.5.
TEST(TerrainData, InterpolatedHeightFollowsTheColliderTriangles) {
    TerrainData d = MakeField(33, {32, 10, 32});  // 1 m cells
    HeightBlock b(2, 2);
    b.values = {0.0f, 1.0f,   // (0,0) (1,0)
                0.0f, 0.0f};  // (0,1) (1,1)
    d.SetHeights(0, 0, b);
    float step = 1.0f / 32.0f;
    // On the lower triangle (u + v <= 1) the height rises with x only.
    EXPECT_NEAR(d.GetInterpolatedHeight(0.5f * step, 0.25f * step), 5.0f, 1e-4f);
    // On the upper triangle the raised corner (1,0) still counts, scaled by 1 - v.
    EXPECT_NEAR(d.GetInterpolatedHeight(0.75f * step, 0.75f * step), 2.5f, 1e-4f);
    EXPECT_NEAR(d.GetInterpolatedHeight(step, 0), 10.0f, 1e-4f);
    // Coordinates outside 0 to 1 are clamped, so (2, -1) reads the corner sample (32, 0).
    EXPECT_FLOAT_EQ(d.GetInterpolatedHeight(2.0f, -1.0f), d.GetHeight(32, 0));
    EXPECT_FLOAT_EQ(d.GetInterpolatedHeight(std::nanf(""), 0.5f), 0.0f);
}

TEST(TerrainData, SizeMustBePositive) {
    TerrainData d;
    d.SetName("bad");
    LogCapture log;
    EXPECT_FALSE(d.SetSize({0, 5, 5}));
    EXPECT_FALSE(d.SetSize({5, -1, 5}));
    EXPECT_FALSE(d.SetSize({5, 5, std::numeric_limits<float>::quiet_NaN()}));
    EXPECT_EQ(log.Count("TerrainData 'bad': size"), 3);
    // The refused sizes changed nothing, so the default is still in place.
    EXPECT_EQ(d.size(), (Vector3{32, 8, 32}));
    EXPECT_TRUE(d.SetSize({64, 4, 16}));
    // Scale is size divided by cells: 64 / 32 = 2 along x and 16 / 32 = 0.5 along z.
    EXPECT_FLOAT_EQ(d.heightmapScale().x, 2.0f);
    EXPECT_FLOAT_EQ(d.heightmapScale().z, 0.5f);
}

TEST(TerrainData, AlphamapBlocksKeepLayersPerCell) {
    TerrainData d = MakeField(33, {32, 10, 32});
    d.SetAlphamapResolution(32);
    d.SetTerrainLayers({TerrainLayer{"grass", Color::green(), "", {1, 1}}, TerrainLayer{"dirt", {}, "textures/dirt.png", {2, 2}}});
    ASSERT_EQ(d.alphamapLayers(), 2);
    AlphaBlock fresh = d.GetAlphamaps(0, 0, 1, 1);
    EXPECT_EQ(fresh.values, (std::vector<float>{1.0f, 0.0f}));  // first layer kept, new one starts empty

    AlphaBlock b(2, 1, 2);
    // The values are grouped by cell: the first cell gets 0.25 and 0.75 for its two layers, the
    // next 0 and 1.
    b.values = {0.25f, 0.75f, 0.0f, 1.0f};
    d.SetAlphamaps(30, 31, b);
    AlphaBlock back = d.GetAlphamaps(30, 31, 2, 1);
    EXPECT_EQ(back.values, b.values);
    // Layers sit side by side within a cell, so the index is (z * resolution + x) * layers +
    // layer.
    EXPECT_FLOAT_EQ(d.alphamapData()[(31 * 32 + 31) * 2 + 1], 1.0f);

    LogCapture log;
    d.SetAlphamaps(0, 0, AlphaBlock(1, 1, 3));
    EXPECT_TRUE(log.Contains("the terrain has 2 layers; ignored"));
}

TEST(TerrainData, ChangeRecordServesSeveralConsumers) {
    TerrainData d = MakeField(65, {64, 10, 64});
    d.ClearDirtyRegions();
    // Two consumers note the version at different times, this one before both edits and the
    // renderer between them, so each must be told a different region.
    uint64_t collider = d.heightsVersion();
    uint64_t change = d.changeCount();

    d.SetHeights(10, 20, HeightBlock(6, 6, 0.2f));
    uint64_t renderer = d.heightsVersion();
    d.SetHeights(30, 5, HeightBlock(2, 3, 0.2f));

    // The smallest rectangle around both edits: x from 10 to 32 is 22 wide, z from 5 to 26 is 21
    // deep.
    EXPECT_EQ(d.dirtyHeights(), (TerrainRegion{10, 5, 22, 21}));
    EXPECT_EQ(d.HeightsChangedSince(collider), (TerrainRegion{10, 5, 22, 21}));
    EXPECT_EQ(d.HeightsChangedSince(renderer), (TerrainRegion{30, 5, 2, 3}));
    EXPECT_TRUE(d.HeightsChangedSince(d.heightsVersion()).empty());
    EXPECT_EQ(d.changeCount(), change + 2);
    EXPECT_TRUE(d.dirtyAlphamaps().empty());

    d.ClearDirtyRegions();
    EXPECT_TRUE(d.dirtyHeights().empty());
    EXPECT_EQ(d.HeightsChangedSince(renderer), (TerrainRegion{30, 5, 2, 3}));  // independent of the clear

    // A consumer that fell far behind gets the whole field rather than a wrong block.
    for (int i = 0; i < 300; ++i) d.SetHeights(0, 0, HeightBlock(1, 1, 0.1f));
    // After 300 more edits the old version can no longer be answered exactly. The full field is a
    // larger answer but still covers all that changed.
    EXPECT_EQ(d.HeightsChangedSince(renderer), d.heightsRegion());

    // A resize is a change of everything.
    uint64_t before = d.heightsVersion(), layout = d.layoutVersion();
    d.SetHeightmapResolution(129);
    EXPECT_EQ(d.HeightsChangedSince(before), (TerrainRegion{0, 0, 129, 129}));
    EXPECT_GT(d.layoutVersion(), layout);
}
