/*
 * Cuts solids with planes and checks the results by geometry: pieces must be closed, face outwards
 * and together keep the volume of the whole. A set of shapes runs through the same randomised
 * cuts, while separate tests pin down caps, missed planes, planes through corners, slivers and
 * rings. The closedness check that the others lean on is itself tested on broken surfaces. The
 * last test fills a concave outline directly, without a solid.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/render/Primitives.h"
#include "engine/shatter/CapTriangulator.h"
#include "engine/shatter/ShatterComponent.h"
#include "engine/shatter/SolidCutter.h"
#include "tests/support/SolidShapes.h"

using namespace eng;

namespace {

Solid Box() { return Solid::FromMesh(*Primitives::Build(PrimitiveType::Box)); }

float Sum(const std::vector<Solid>& pieces) {
    float v = 0;
    for (const Solid& p : pieces) v += SolidVolume(p);
    return v;
}

// Volume is signed, so a piece turned inside out comes out negative. Equal totals show that
// nothing was lost or counted twice, but closedness needs its own check, as a gap need not change
// the sum much.
void ExpectClosedPieces(const std::vector<Solid>& pieces, float wholeVolume) {
    for (size_t i = 0; i < pieces.size(); ++i) {
        std::string why;
        EXPECT_TRUE(IsClosedSolid(pieces[i], &why)) << "piece " << i << ": " << why;
        EXPECT_GT(SolidVolume(pieces[i]), 0.0f) << "piece " << i << " faces inwards";
    }
    // The tolerance grows with the solid above a volume of 1 and stays at 1e-4 below it, where
    // rounding would otherwise be judged too strictly.
    EXPECT_NEAR(Sum(pieces), wholeVolume, 1e-4f * std::max(1.0f, wholeVolume));
}

struct ShapeCase {
    const char* name;
    // A function and not a finished solid, so the mesh is built when a test asks for it.
    std::function<Solid()> make;
};
// GoogleTest finds this overload by argument type and shows the name in its output in place of raw
// bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class EveryShape : public testing::TestWithParam<ShapeCase> {};

// The shapes the game breaks and the awkward ones: flat faces, smooth seams,
// a hole through the middle (caps with holes), thousands of triangles.
INSTANTIATE_TEST_SUITE_P(Shapes, EveryShape,
                         testing::Values(ShapeCase{"box", [] { return Box(); }},
                                         ShapeCase{"sphere", [] { return Solid::FromMesh(*Primitives::Build(PrimitiveType::Sphere)); }},
                                         ShapeCase{"cylinder", [] { return Solid::FromMesh(*Primitives::Build(PrimitiveType::Cylinder)); }},
                                         ShapeCase{"rock500", [] { return Solid::FromMesh(*test::RockMesh(16, 16, 3)); }},
                                         ShapeCase{"rock5000", [] { return Solid::FromMesh(*test::RockMesh(50, 51, 4)); }},
                                         ShapeCase{"torus", [] { return Solid::FromMesh(*test::TorusMesh()); }}),
                         [](const testing::TestParamInfo<ShapeCase>& i) { return std::string(i.param.name); });

TEST_P(EveryShape, IsClosedAndFacesOutwards) {
    Solid s = GetParam().make();
    std::string why;
    EXPECT_TRUE(IsClosedSolid(s, &why)) << why;
    EXPECT_GT(SolidVolume(s), 0.0f);
}

TEST_P(EveryShape, EveryCutLeavesClosedPiecesThatAddUpToTheWhole) {
    Solid s = GetParam().make();
    const float whole = SolidVolume(s);
    SolidCutter cutter;
    // The planes depend on the seed, so a failure can be repeated from the number in the trace.
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        auto planes = ShatterComponent::MakePlanes(3, SolidCentroid(s), Bounds({0, 0, 0}, {1, 1, 1}), seed);
        auto pieces = cutter.CutAll(s, planes, 0.0f);
        // A plane that crosses the solid adds at least one piece and can at most double the count.
        // Three planes therefore give between 1 + 3 = 4 and 2 * 2 * 2 = 8; the minimum size of 0
        // keeps small pieces from being merged.
        EXPECT_GE(pieces.size(), 4u);
        EXPECT_LE(pieces.size(), 8u);
        ExpectClosedPieces(pieces, whole);
    }
}

TEST(SolidCutter, BoxCutAcrossGivesTheExpectedHalvesWithFlatCaps) {
    SolidCutter cutter;
    cutter.capUvScale = 2.0f;
    CutResult r = cutter.Cut(Box(), {{1, 0, 0}, 0.1f});
    // The box spans -0.5 to 0.5, so a cut at x = 0.1 leaves 0.6 on one side and 0.4 on the other.
    EXPECT_NEAR(SolidVolume(r.below), 0.6f, 1e-5f);
    EXPECT_NEAR(SolidVolume(r.above), 0.4f, 1e-5f);
    // The cut face: every corner on the plane that faces across it carries the plane's normal.
    int capCorners = 0;
    for (const SolidVertex& v : r.below.vertices)
        if (std::abs(v.position.x - 0.1f) < 1e-5f && v.normal.x > 0.99f) {
            ++capCorners;
            // Cap texture coordinates grow with the distance from the x axis. At y = z = 0.5 the
            // length is 2 * 0.707 = 1.414. Comparing lengths leaves the direction of the texture
            // axes free.
            EXPECT_NEAR(v.uv.magnitude(), 2.0f * std::sqrt(v.position.y * v.position.y + v.position.z * v.position.z), 1e-4f);
        }
    EXPECT_GE(capCorners, 4);
    for (const SolidVertex& v : r.above.vertices) {
        if (std::abs(v.position.x - 0.1f) < 1e-5f) {
            // On this side the cap faces the other way, towards -x; corners of the old walls have
            // no x part in their normal.
            EXPECT_TRUE(v.normal.x < -0.99f || std::abs(v.normal.x) < 1e-4f);
        }
    }
}

TEST(SolidCutter, PlaneThatMissesLeavesTheSolidWholeOnOneSide) {
    SolidCutter cutter;
    // The box ends at y = 0.5, far under the plane at 3, so it stays whole on the lower side.
    CutResult r = cutter.Cut(Box(), {{0, 1, 0}, 3.0f});
    EXPECT_TRUE(r.above.empty());
    EXPECT_NEAR(SolidVolume(r.below), 1.0f, 1e-6f);
    EXPECT_EQ(cutter.CutAll(Box(), {{{0, 1, 0}, 3.0f}}, 0.0f).size(), 1u);
}

TEST(SolidCutter, PlaneThroughCornersIsNudgedOffThem) {
    // x = 0.5 holds the box's whole right face; x = 0 on a sphere passes its seam corners.
    SolidCutter cutter;
    CutResult face = cutter.Cut(Box(), {{1, 0, 0}, 0.5f});
    // The face lying in the plane must not become a flat piece without volume.
    EXPECT_TRUE(face.above.empty());
    EXPECT_NEAR(SolidVolume(face.below), 1.0f, 1e-4f);
    Solid sphere = Solid::FromMesh(*Primitives::Build(PrimitiveType::Sphere));
    auto halves = cutter.CutAll(sphere, {{{1, 0, 0}, 0.0f}, {{0, 1, 0}, 0.0f}}, 0.0f);
    // Two planes through the centre at right angles make quarters, so both cuts must have taken
    // effect.
    EXPECT_EQ(halves.size(), 4u);
    ExpectClosedPieces(halves, SolidVolume(sphere));
}

TEST(SolidCutter, SliversBelowTheMinimumStayWithTheirNeighbour) {
    SolidCutter cutter;
    // The first plane would split off a slab of 1 - 0.99 = 0.01, under the minimum of 0.03, so it
    // leaves the box whole. The second then halves it into 0.5 and 0.5.
    auto pieces = cutter.CutAll(Box(), {{{1, 0, 0}, 0.49f}, {{0, 1, 0}, 0.0f}}, 0.03f);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_NEAR(SolidVolume(pieces[0]), 0.5f, 1e-5f);
    EXPECT_NEAR(SolidVolume(pieces[1]), 0.5f, 1e-5f);
}

TEST(SolidCutter, RingCutAcrossItsAxisGetsCapsWithAHole) {
    Solid ring = Solid::FromMesh(*test::TorusMesh());
    SolidCutter cutter;
    // The ring lies around the y axis, so this plane splits it into a lower and an upper ring, and
    // each cut face has an outer and an inner outline.
    CutResult r = cutter.Cut(ring, {{0, 1, 0}, 0.013f});
    ExpectClosedPieces({r.below, r.above}, SolidVolume(ring));
    // Filled holes would show as cap triangles over the middle.
    for (size_t t = 0; t + 2 < r.below.triangles.size(); t += 3) {
        Vector3 c = (r.below.vertices[r.below.triangles[t]].position + r.below.vertices[r.below.triangles[t + 1]].position +
                     r.below.vertices[r.below.triangles[t + 2]].position) / 3.0f;
        // This is the distance of the triangle's centre from the y axis. Wall triangles pass
        // through the same check, since the ring keeps clear of the middle.
        EXPECT_GT(std::hypot(c.x, c.z), 0.25f);
    }
}

TEST(SolidCutter, OpenSurfacesAreNotSolids) {
    struct Case {
        const char* name;
        Solid solid;
    };
    Solid holed = Box();
    holed.triangles.resize(holed.triangles.size() - 3);
    // The submesh list has one entry per triangle, so it shrinks together with the three indices
    // removed above.
    holed.submesh.pop_back();
    Solid doubled = Box();
    doubled.triangles.insert(doubled.triangles.end(), doubled.triangles.begin(), doubled.triangles.begin() + 3);
    doubled.submesh.push_back(0);
    Case cases[] = {{"quad", Solid::FromMesh(*Primitives::Build(PrimitiveType::Quad))},
                    {"plane", Solid::FromMesh(*Primitives::Build(PrimitiveType::Plane))},
                    {"box missing a triangle", holed},
                    {"box with a triangle twice", doubled},
                    {"nothing", Solid{}}};
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(IsClosedSolid(c.solid, &why)) << c.name;
        // A refusal must also give its reason, even for a solid with no triangles.
        EXPECT_FALSE(why.empty()) << c.name;
    }
}

TEST(CapTriangulator, ConcaveOutlineIsFilledWithoutSpillingOutside) {
    // An L shape of area 3.
    std::vector<Vector2> pts{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    // The second argument is a list of outlines, each a loop of indices into the points; here
    // there is one.
    auto tris = CapTriangulator::Fill(pts, {{0, 1, 2, 3, 4, 5}});
    float area = 0;
    for (const auto& t : tris) {
        float a = SignedArea2(pts, {t[0], t[1], t[2]});
        // Each triangle must have positive area, so none is flipped and a negative one cannot
        // cancel out an excess in the sum.
        EXPECT_GT(a, 0.0f);
        area += a / 2;
    }
    // The L is 2 * 1 + 1 * 1 = 3. Bridging the notch from (2, 1) to (1, 2) would add 0.5 and give
    // 3.5.
    EXPECT_NEAR(area, 3.0f, 1e-5f);
}

}  // namespace
