/*
 * Checks rotation maths and the parent-child rules of Transform against values worked out by hand.
 * The first tests use Quaternion alone: Euler angles there and back, the order in which the axes
 * apply, and interpolation. The hierarchy tests each create a World before their objects, then
 * look at world poses, lookup by index, name and path, refused parent cycles, and active state
 * inherited from a parent.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"

using namespace eng;

namespace {

// Compares each component on its own, so eps bounds the error per axis and not the distance
// between the points.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Euler, RoundTripsReadBackInZeroTo360) {
    const Vector3 cases[] = {{0, 0, 0},     {10, 20, 30},  {-10, -20, -30}, {80, 170, 250},
                             {45, 359, 1},  {300, 90, 0},  {0, 270, 180},   {89, 0, 0}};
    for (Vector3 e : cases) {
        Vector3 back = Quaternion::Euler(e).eulerAngles();
        for (int i = 0; i < 3; ++i) {
            // The range is half open: a full turn must read back as 0, not 360.
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // Same rotation, whatever representation came back.
        EXPECT_GT(std::fabs(Quaternion::Dot(Quaternion::Euler(back), Quaternion::Euler(e))), 0.9999f)
            << e.x << "," << e.y << "," << e.z;
        // Close to a pitch of 90 degrees yaw and roll turn about the same axis, so many angle
        // triples describe one rotation and the numbers need not match. Among the cases {89, 0, 0}
        // is skipped here, while 300 wraps to -60 and is compared.
        if (std::fabs(Mathf::WrapAngle180(e.x)) < 89) {
            ExpectNear(back, {Mathf::WrapAngle360(e.x), Mathf::WrapAngle360(e.y), Mathf::WrapAngle360(e.z)}, 0.01f);
        }
    }
}

TEST(Euler, AppliesZThenXThenY) {
    // z first turns right into up; x then leaves up pointing back-ish; y turns the result.
    Quaternion q = Quaternion::Euler(90, 90, 90);
    // In a product the rightmost factor acts first, so this reads z, then x, then y.
    Quaternion manual = Quaternion::AngleAxis(90, Vector3::up()) * Quaternion::AngleAxis(90, Vector3::right()) *
                        Quaternion::AngleAxis(90, Vector3::forward());
    EXPECT_GT(std::fabs(Quaternion::Dot(q, manual)), 0.9999f);
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
}

TEST(Quaternions, LookRotationSlerpRotateTowards) {
    Quaternion look = Quaternion::LookRotation({1, 0, 0});
    ExpectNear(look * Vector3::forward(), {1, 0, 0});
    ExpectNear(look * Vector3::up(), {0, 1, 0});
    Quaternion half = Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 0.5f);
    // Halfway between no turn and a yaw of 90 degrees is 45.
    EXPECT_NEAR(half.eulerAngles().y, 45, 1e-3);
    Quaternion step = Quaternion::RotateTowards(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 30);
    // The step stops at the limit of 30 degrees although the target is 90 away.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), step), 30, 1e-2);
    ExpectNear(Quaternion::Inverse(look) * (look * Vector3{1, 2, 3}), {1, 2, 3});
}

TEST(TransformHierarchy, WorldPoseFollowsParents) {
    World world;
    GameObject* p = GameObject::Create("p");
    GameObject* c = GameObject::Create("c");
    c->transform()->SetParent(p->transform(), false);
    c->transform()->SetLocalPosition({0, 0, 1});
    p->transform()->SetPosition({1, 0, 0});
    p->transform()->SetLocalEulerAngles({0, 90, 0});
    p->transform()->SetLocalScale({2, 2, 2});
    // The child's local (0, 0, 1) is scaled by 2 to (0, 0, 2), turned by the yaw of 90 to (2, 0,
    // 0) and moved by the parent's (1, 0, 0) to (3, 0, 0).
    ExpectNear(c->transform()->position(), {3, 0, 0});
    ExpectNear(c->transform()->forward(), {1, 0, 0});
    ExpectNear(c->transform()->InverseTransformPoint({3, 0, 0}), {0, 0, 0});
    // Directions are rotated but not scaled: the result has length 1 under a parent scaled by 2.
    ExpectNear(p->transform()->TransformDirection({0, 0, 1}), {1, 0, 0});
    EXPECT_EQ(c->transform()->root(), p->transform());

    // Keeping the world pose on re-parenting.
    c->transform()->SetParent(nullptr, true);
    ExpectNear(c->transform()->position(), {3, 0, 0});
    // With no parent left, the scale of 2 that came from it has to move into the child's own local
    // scale.
    ExpectNear(c->transform()->localScale(), {2, 2, 2});
    c->transform()->SetParent(p->transform(), true);
    // The way back: (3, 0, 0) less the parent's position is (2, 0, 0), unrotated (0, 0, 2), and
    // divided by the scale (0, 0, 1).
    ExpectNear(c->transform()->localPosition(), {0, 0, 1});
}

TEST(TransformHierarchy, ChildrenByIndexNameAndPath) {
    World world;
    GameObject* root = GameObject::Create("root");
    for (const char* n : {"a", "b", "c"}) GameObject::Create(n)->transform()->SetParent(root->transform());
    GameObject::Create("deep")->transform()->SetParent(root->transform()->Find("b"));
    EXPECT_EQ(root->transform()->GetChild(2)->name(), "c");
    EXPECT_EQ(root->transform()->Find("b/deep")->name(), "deep");
    EXPECT_EQ(GameObject::Find("root/b/deep")->name(), "deep");
    // A bare name also finds an object that is not a root, here two levels down.
    EXPECT_EQ(GameObject::Find("deep")->name(), "deep");
    EXPECT_EQ(root->transform()->Find("missing"), nullptr);
    LogCapture capture;
    EXPECT_EQ(root->transform()->GetChild(3), nullptr);
    EXPECT_TRUE(capture.Contains("out of range"));
    // Moves c from index 2 to the front of its siblings.
    root->transform()->Find("c")->SetSiblingIndex(0);
    EXPECT_EQ(root->transform()->GetChild(0)->name(), "c");
}

TEST(TransformHierarchy, BecomingOwnAncestorIsRefused) {
    World world;
    LogCapture capture;
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    b->transform()->SetParent(a->transform());
    EXPECT_FALSE(a->transform()->SetParent(b->transform()));
    EXPECT_FALSE(a->transform()->SetParent(a->transform()));
    // A refused call leaves the parent as it was, and each of the two refusals logs its own line.
    EXPECT_EQ(a->transform()->parent(), nullptr);
    EXPECT_EQ(capture.Count("SetParent refused"), 2);
}

TEST(TransformHierarchy, ReparentingUnderInactiveParentDisables) {
    World world;
    GameObject* p = GameObject::Create("p");
    p->SetActive(false);
    GameObject* c = GameObject::Create("c");
    c->transform()->SetParent(p->transform());
    EXPECT_FALSE(c->activeInHierarchy());
    // An object's own flag is untouched by its parent. That is why it becomes active again once it
    // is detached below.
    EXPECT_TRUE(c->activeSelf());
    c->transform()->SetParent(nullptr);
    EXPECT_TRUE(c->activeInHierarchy());
}

}  // namespace
