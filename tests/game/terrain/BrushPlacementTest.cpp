/*
 * Checks the arithmetic that turns a contact point on the terrain into the corner sample of a
 * brush. A table of contacts and brush sizes runs through one parameterised test, which compares
 * the exact corner and then confirms that the brush stays within the field. A separate test covers
 * which brush sizes fit at all.
 */
#include <gtest/gtest.h>

#include "game/terrain/BrushPlacement.h"

namespace {

struct PlacementCase {
    const char* name;
    float x, z;        // contact relative to the terrain's corner, metres
    int width, height;  // brush size in samples
    BrushCorner expected;
};

// A 33 × 33 field over 32 × 32 metres: one sample per metre, scaled by 33.
const PlacementCase kCases[] = {
    {"centre", 16, 16, 6, 6, {13, 13}},            // 33 * 0.5 = 16.5 -> 16, minus 3
    {"scale is the resolution", 31.5f, 15.6f, 2, 2, {31, 15}},  // 32.48 -> 32 and 16.09 -> 16, not 31 and 15
    {"near corner", 0, 0, 6, 6, {0, 0}},
    {"behind the near corner", -5, -40, 6, 6, {0, 0}},
    {"far corner", 32, 32, 6, 6, {27, 27}},        // flush with the last sample
    {"beyond the far corner", 90, 45, 6, 6, {27, 27}},
    {"odd brush at the far edge", 32, 32, 5, 7, {28, 26}},  // corner limited to 33 - w
    {"odd brush at the near edge", 0, 0, 5, 7, {0, 0}},
    {"odd brush inside", 16, 16, 5, 5, {14, 14}},
    {"rectangular brush", 31.5f, 0.5f, 8, 4, {25, 0}},
    {"brush as wide as the field", 7, 30, 33, 33, {0, 0}},
};

class Placement : public testing::TestWithParam<PlacementCase> {};

// For the 8 × 4 case, 31.5 m gives sample 32, minus 4 is 28, limited to 33 - 8 = 25; 0.5 m gives
// 0, minus 2, raised to 0.
TEST_P(Placement, CornerKeepsTheWholeBrushInside) {
    const PlacementCase& c = GetParam();
    BrushCorner corner = BrushPlacement::Corner({c.x, 0, c.z}, {32, 8, 32}, 33, 33, c.width, c.height);
    EXPECT_EQ(corner.x, c.expected.x);
    EXPECT_EQ(corner.z, c.expected.z);
    EXPECT_GE(corner.x, 0);
    EXPECT_GE(corner.z, 0);
    EXPECT_LE(corner.x + c.width, 33);
    EXPECT_LE(corner.z + c.height, 33);
}

INSTANTIATE_TEST_SUITE_P(Cases, Placement, testing::ValuesIn(kCases), [](const auto& info) {
    std::string n = info.param.name;
    // Test names may hold just letters, digits and underscores, so "near corner" becomes
    // "near_corner".
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST(PlacementFits, RefusesBrushesLargerThanTheFieldOrEmpty) {
    EXPECT_TRUE(BrushPlacement::Fits(33, 33, 33, 1));
    EXPECT_FALSE(BrushPlacement::Fits(33, 33, 34, 6));
    EXPECT_FALSE(BrushPlacement::Fits(33, 33, 0, 6));
}

}  // namespace
