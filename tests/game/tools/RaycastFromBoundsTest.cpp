#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/tools/HandDefault.h"

using namespace eng;

namespace {

constexpr int kTerrain = 8;

/// A tool at the origin and static boxes on the "Terrain" layer; the probe box
/// is 2 x 2 x 2 around the origin unless a case says otherwise.
struct ProbeTest : testing::Test {
    ProbeTest() { Log::SetQuiet(true); }

    void Block(Vector3 center, Vector3 size, int layer = kTerrain) {
        GameObject* go = GameObject::Create("Block");
        go->SetLayer(layer);
        go->transform()->SetPosition(center);
        go->AddComponent<BoxCollider>()->size = size;
    }
    bool Probe(Vector3 dir, int iteration, float ratio, float distance, Bounds box = Bounds({0, 0, 0}, {2, 2, 2})) {
        return tool->RaycastFromBounds(box, dir, 1 << kTerrain, iteration, ratio, distance);
    }

    World world;
    HandDefault* tool = GameObject::Create("Tool")->AddComponent<HandDefault>();
};

struct RingCase {
    const char* name;
    int iteration;
    float ratio;
    float distance;
    bool free;
};

// Downwards from the centre of the box (half-extents 1): the centre ray reaches
// y = -1, the cross rays start at (+-1, 0, 0) and (0, 0, +-1) and reach 0.9 x
// distance, the corner rays start at (+-1, 0, +-1) and reach (0.9 x distance)^2.
TEST_F(ProbeTest, ABlockUnderOneCornerIsFoundOnlyByTheThirdRing) {
    Block({1, -0.8f, 1}, {0.3f, 0.2f, 0.3f});  // top face at y = -0.7
    const RingCase cases[] = {
        {"no rings", 0, 1, 1, true},
        {"centre only", 1, 1, 1, true},
        {"centre and cross", 2, 1, 1, true},
        {"all three rings", 3, 1, 1, false},
        {"corner rays too short at distance 0.6 (0.2916)", 3, 1, 0.6f, true},
        {"corners pulled inwards at ratio 0.65", 3, 0.65f, 1, true},
    };
    for (const RingCase& c : cases)
        EXPECT_EQ(Probe(Vector3::down(), c.iteration, c.ratio, c.distance), c.free) << c.name;
}

TEST_F(ProbeTest, ABlockUnderOneCrossRayIsFoundFromTheSecondRing) {
    Block({1, -0.75f, 0}, {0.3f, 0.2f, 0.3f});  // top face at y = -0.65
    const RingCase cases[] = {
        {"centre only", 1, 1, 1, true},
        {"cross reaches 0.9", 2, 1, 1, false},
        {"cross reaches 0.54 at distance 0.6", 2, 1, 0.6f, true},
        {"cross starts at x 0.65", 2, 0.65f, 1, true},
        {"cross starts at x 0.9, over the block", 2, 0.9f, 1, false},
        {"distance 0: outer rings have no length", 3, 1, 0, true},
    };
    for (const RingCase& c : cases)
        EXPECT_EQ(Probe(Vector3::down(), c.iteration, c.ratio, c.distance), c.free) << c.name;
}

TEST_F(ProbeTest, TheCentreRayReachesTheFaceAndDecidesAlone) {
    Block({0, -0.95f, 0}, {4, 0.2f, 4});  // top face at y = -0.85, under every ray
    EXPECT_TRUE(Probe(Vector3::down(), 0, 1, 1));  // no ray cast at all
    EXPECT_FALSE(Probe(Vector3::down(), 1, 1, 1));
    EXPECT_FALSE(Probe(Vector3::down(), 3, 1, 0));  // distance 0: only the centre ray counts, and it hits
    EXPECT_TRUE(Probe(Vector3::up(), 3, 1, 1));
    // Layers outside the mask never block.
    EXPECT_TRUE(tool->RaycastFromBounds(Bounds({0, 0, 0}, {2, 2, 2}), Vector3::down(), 1 << 9, 3, 1, 1));
}

TEST_F(ProbeTest, OtherDirectionsCastFromTheCentreWithLengthOne) {
    // A tall box (half-extents 5): forward is neither vertical nor the tool's right axis.
    Bounds tall({0, 0, 0}, {10, 10, 10});
    Block({5, 0, 0.5f}, {0.4f, 0.4f, 0.4f});  // where a corner or cross ray would start
    Block({0, 0, 1.6f}, {0.4f, 0.4f, 0.2f});  // past the length of 1
    EXPECT_TRUE(Probe(Vector3::forward(), 3, 1, 1, tall));
    Block({0, 0, 0.95f}, {0.4f, 0.4f, 0.1f});  // within 1 of the centre
    EXPECT_FALSE(Probe(Vector3::forward(), 1, 1, 1, tall));
}

TEST_F(ProbeTest, SidewaysProbesUseTheHalfWidthAlongWorldXAndTheToolsRightAxis) {
    // Turned a quarter about y, the tool's right is world back (0, 0, -1).
    tool->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    Vector3 right = tool->transform()->right();
    ASSERT_NEAR(right.z, -1.0f, 1e-5f);
    Bounds box({0, 0, 0}, {2, 2, 6});  // half-width 1 in x, 3 in z
    Block({0, 0, -1.6f}, {0.4f, 0.4f, 0.2f});
    EXPECT_TRUE(Probe(right, 1, 1, 1, box));  // the base length is H.x = 1, not H.z
    Block({0, 0, -0.95f}, {0.4f, 0.4f, 0.1f});
    EXPECT_FALSE(Probe(right, 1, 1, 1, box));
    Block({0, 0, 1.6f}, {0.4f, 0.4f, 0.2f});
    EXPECT_TRUE(Probe(right * -1.0f, 1, 1, 1, box));  // the negated axis: the same length
}

TEST_F(ProbeTest, WhenUpIsAlsoTheToolsRightTheSidewaysRuleWins) {
    tool->transform()->SetRotation(Quaternion::Euler(0, 0, 90));  // right turns to world up
    ASSERT_NEAR(tool->transform()->right().y, 1.0f, 1e-5f);
    Bounds box({0, 0, 0}, {1, 4, 1});  // H.y = 2 would reach the block, H.x = 0.5 does not
    Block({0, 1.1f, 0}, {0.4f, 0.2f, 0.4f});
    EXPECT_TRUE(Probe(Vector3::up(), 1, 1, 1, box));
    // Its offsets are along y and z: the cross ray from (0, 2, 0) reaches this one.
    Block({0, 2.3f, 0}, {0.4f, 0.2f, 0.4f});
    EXPECT_FALSE(Probe(Vector3::up(), 2, 1, 1, box));
}

}  // namespace
