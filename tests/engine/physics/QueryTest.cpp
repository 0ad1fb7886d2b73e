/*
 * Casts rays and overlap shapes into small scenes and checks which collider answers, at what
 * point, and under which layer masks and trigger settings. A table holds one builder for each
 * collider kind, and a parameterised test sends the same downward ray at whatever the builder
 * made. The Queries tests build their own scenes for rules that need several colliders or a change
 * part-way. Colliders made before the first query are found without a sync; later changes are
 * followed by SyncTransforms or a Step before the new state is checked.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsFixture.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

using namespace eng;
using phys_test::PhysicsFixture;

namespace {

/// One collider kind placed under x = 0, z = 0, with the height of its top.
struct TargetCase {
    const char* name;
    // Called in the test body, not while the static table is built, because no fixture and no
    // world exist at that time.
    std::function<Collider*(PhysicsFixture&)> make;
    // World height at which a ray down the y axis must land. A capsule at y = 1 with height 3,
    // caps included, gives 1 + 1.5 = 2.5.
    float top;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TargetCase; otherwise failures print the parameter as raw bytes.
void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

// The helpers are protected in the base. The using declarations make them public so that the
// table's lambdas, which are not members, can call them.
class QueryFixture : public PhysicsFixture {
public:
    using PhysicsFixture::MakeBox;
    using PhysicsFixture::MakeTerrain;
};

// Sets position and layer before the caller adds a collider, so the collider starts out in its
// final place.
GameObject* Placed(const char* name, Vector3 p, const char* layer = "Rock") {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(p);
    go->SetLayer(Layers::NameToLayer(layer));
    return go;
}

const TargetCase kTargets[] = {
    {"Box", [](PhysicsFixture&) -> Collider* { auto* b = Placed("box", {0, 1, 0})->AddComponent<BoxCollider>(); b->size = {2, 2, 2}; return b; }, 2.0f},
    {"Sphere", [](PhysicsFixture&) -> Collider* { auto* s = Placed("sphere", {0, 1, 0})->AddComponent<SphereCollider>(); s->radius = 0.75f; return s; }, 1.75f},
    {"ScaledSphere",
     [](PhysicsFixture&) -> Collider* {
         GameObject* go = Placed("scaled", {0, 1, 0});
         go->transform()->SetLocalScale({1, 2, 1});  // the radius follows the largest axis
         // The radius keeps its default. The expected top of 2 is the centre at 1 plus 0.5 scaled
         // by 2.
         return go->AddComponent<SphereCollider>();
     },
     2.0f},
    {"Capsule", [](PhysicsFixture&) -> Collider* { auto* c = Placed("capsule", {0, 1, 0})->AddComponent<CapsuleCollider>(); c->height = 3; return c; }, 2.5f},
    {"LyingCapsule",
     [](PhysicsFixture&) -> Collider* {
         auto* c = Placed("lying", {0, 1, 0})->AddComponent<CapsuleCollider>();
         // Direction 0 lays the long axis along x, so height no longer counts upwards and the top
         // is 1 + 0.25 = 1.25.
         c->direction = 0;
         c->height = 4;
         c->radius = 0.25f;
         return c;
     },
     1.25f},
    {"ConvexMesh",
     [](PhysicsFixture&) -> Collider* {
         auto* m = Placed("pyramid", {0, 1, 0})->AddComponent<MeshCollider>();
         // Points are in the object's own space: the apex at 1.5 on an object at y = 1 ends at
         // 2.5.
         m->points = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 1.5f, 0}};
         return m;
     },
     2.5f},
    {"BoxOffsetByCenter",
     [](PhysicsFixture&) -> Collider* {
         auto* b = Placed("offset", {0, 0, 3})->AddComponent<BoxCollider>();
         // The offset cancels the object's z of 3, which puts the box centre at (0, 1, 0), under
         // the ray.
         b->center = {0, 1, -3};
         return b;
     },
     1.5f},
    {"CompoundPart",
     [](PhysicsFixture&) -> Collider* {
         GameObject* body = Placed("body", {3, 1, 0});
         auto* rb = body->AddComponent<Rigidbody>();
         rb->isKinematic = true;
         body->AddComponent<BoxCollider>();
         GameObject* arm = Placed("arm", {0, 1, 0});
         // Passing true keeps the arm's world position. Read as a local position, (0, 1, 0) would
         // land at x = 3 with the parent, out of the ray's path.
         arm->transform()->SetParent(body->transform(), true);
         return arm->AddComponent<BoxCollider>();
     },
     1.5f},
    {"Terrain",
     [](PhysicsFixture& f) -> Collider* {
         // The cast holds because the test that runs this table derives from QueryFixture. The
         // surface lies at 0.3 of the 10 unit height range, so at 3.
         Terrain* t = static_cast<QueryFixture&>(f).MakeTerrain({-16, 0, -16}, {32, 10, 32}, 0.3f);
         return t->GetComponent<TerrainCollider>();
     },
     3.0f},
};

class RaysAgainstEachKind : public QueryFixture, public testing::WithParamInterface<TargetCase> {};

TEST_P(RaysAgainstEachKind, HitsFromAboveAndHonoursMasks) {
    Collider* target = GetParam().make(*this);
    // A layer is an index and a mask is a set of bits, so the index is shifted; ~own then means
    // every layer but this one.
    const int own = 1 << target->gameObject()->layer();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider, target);
    EXPECT_NEAR(hit.distance, 10 - GetParam().top, 0.02f);
    EXPECT_NEAR(hit.point.y, GetParam().top, 0.02f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    EXPECT_EQ(hit.rigidbody, target->attachedRigidbody());
    // With a body attached, the hit reports the body's transform. For the compound part that is
    // the parent, while hit.collider is still the arm's box.
    EXPECT_EQ(hit.transform, hit.rigidbody ? hit.rigidbody->transform() : target->transform());

    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), 20, own));
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::down(), 20, ~own));
    // The length stops one unit above the surface: for the box with top 2, the ray is 7 long and
    // the surface is 8 away.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::down(), 9.0f - GetParam().top));  // short of it
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::up()));
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::zero()));
}

// The table names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, RaysAgainstEachKind, testing::ValuesIn(kTargets),
                         [](const testing::TestParamInfo<TargetCase>& i) { return std::string(i.param.name); });

class Queries : public QueryFixture {};

TEST_F(Queries, TriggersFollowTheGlobalSettingUnlessAsked) {
    // The zone spans y 1 to 3 and the floor's top is at 0.1, so a ray that passes over the trigger
    // lands on the floor instead.
    BoxCollider* zone = MakeBox("zone", {0, 2, 0}, {2, 2, 2});
    zone->isTrigger = true;
    BoxCollider* floor = MakeBox("floor", {0, 0, 0}, {4, 0.2f, 4});
    struct Case { bool global; QueryTriggerInteraction q; bool hitsTrigger; };
    const Case cases[] = {
        {true, QueryTriggerInteraction::UseGlobal, true},  {true, QueryTriggerInteraction::Ignore, false},
        {true, QueryTriggerInteraction::Collide, true},    {false, QueryTriggerInteraction::UseGlobal, false},
        {false, QueryTriggerInteraction::Collide, true},
    };
    for (const Case& c : cases) {
        Physics::SetQueriesHitTriggers(c.global);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit, Physics::kInfinity, Physics::kDefaultRaycastLayers, c.q));
        EXPECT_EQ(hit.collider, c.hitsTrigger ? static_cast<Collider*>(zone) : floor) << c.global << static_cast<int>(c.q);
    }
    // The setting is static and the last case leaves it off, so it is put back for the tests that
    // follow.
    Physics::SetQueriesHitTriggers(true);
    // The trigger flag can change at run time.
    zone->isTrigger = false;
    // Passes the new flag on to the physics side. The ray below ignores triggers, so hitting the
    // zone proves it now counts as solid.
    Physics::SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit, 20, Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, zone);
}

TEST_F(Queries, IgnoreRaycastLayerIsLeftOutByDefault) {
    BoxCollider* box = MakeBox("hidden", {0, 0, 0});
    box->gameObject()->SetLayer(Layers::NameToLayer("Ignore Raycast"));
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::down()));
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), 20, Physics::kAllLayers));
}

TEST_F(Queries, LayerChangesTakeEffectOnSync) {
    BoxCollider* box = MakeBox("box", {0, 0, 0});
    const int rock = Layers::GetMask({"Rock"});
    // The box is not on the Rock layer yet, so this miss shows that the later hit comes from the
    // layer change.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::down(), 20, rock));
    box->gameObject()->SetLayer(Layers::NameToLayer("Rock"));
    Physics::SyncTransforms();
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), 20, rock));
}

TEST_F(Queries, RaycastAllListsEveryColliderOnceNearestFirst) {
    MakeTerrain({-16, 0, -16}, {32, 10, 32}, 0.1f);
    BoxCollider* low = MakeBox("low", {0, 3, 0});
    BoxCollider* high = MakeBox("high", {0, 6, 0});
    BoxCollider* aside = MakeBox("aside", {3, 6, 0});
    (void)aside;
    std::vector<RaycastHit> hits = Physics::RaycastAll({0, 10, 0}, Vector3::down());
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, high);
    EXPECT_EQ(hits[1].collider, low);
    EXPECT_EQ(hits[2].collider->name(), "DeformableTerrain");
    EXPECT_NEAR(hits[0].distance, 3.5f, 1e-3f);
    EXPECT_NEAR(hits[2].distance, 9.0f, 1e-3f);
    // The upper box is 3.5 away and the lower one 6.5, so a ray of length 5 reaches only the
    // first.
    EXPECT_EQ(Physics::RaycastAll({0, 10, 0}, Vector3::down(), 5).size(), 1u);
    EXPECT_EQ(Physics::RaycastAll({0, 10, 0}, Vector3::down(), 20, ~Layers::GetMask({"Terrain"})).size(), 2u);
}

TEST_F(Queries, OverlapsFindRealContactNotBoundingBoxes) {
    BoxCollider* a = MakeBox("a", {0, 0, 0});
    auto* ball = GameObject::Create("ball")->AddComponent<SphereCollider>();
    // The ball moves after its collider is added but before any query has run, so no sync is
    // needed here.
    ball->transform()->SetPosition({3, 0, 0});
    BoxCollider* rock = MakeBox("rock", {0, 0, 3});
    rock->gameObject()->SetLayer(Layers::NameToLayer("Rock"));

    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.2f), std::vector<Collider*>{a});
    // Near the sphere's bounding-box corner, but not touching the sphere itself.
    EXPECT_TRUE(Physics::OverlapSphere({3.45f, 0.45f, 0.45f}, 0.1f).empty());
    // The sphere covers x from 0.3 to 2.7. It reaches the box, which ends at 0.5, and the ball,
    // which starts at 2.5. The comparison also fixes the order of the results.
    EXPECT_EQ(Physics::OverlapSphere({1.5f, 0, 0}, 1.2f), (std::vector<Collider*>{a, ball}));
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 1.5f}, 1.2f, Layers::GetMask({"Rock"})), std::vector<Collider*>{rock});
    EXPECT_EQ(Physics::OverlapBox({0, 0, 1.5f}, {0.2f, 0.2f, 1.2f}).size(), 2u);
    // A thin box turned 90 degrees misses what the unturned one touches.
    EXPECT_EQ(Physics::OverlapBox({1.5f, 0, 0}, {1.2f, 0.1f, 0.1f}).size(), 2u);
    // Turned about y, the long side runs along z and the box covers only x 1.4 to 1.6, in the gap
    // between the two colliders.
    EXPECT_TRUE(Physics::OverlapBox({1.5f, 0, 0}, {1.2f, 0.1f, 0.1f}, Quaternion::Euler(0, 90, 0)).empty());
    // A negative radius finds nothing, even with its centre inside a collider.
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, -1).empty());
}

TEST_F(Queries, CollidersAreSeenAtOnceAndMovesAfterTheStep) {
    BoxCollider* box = MakeBox("box", {0, 0, 0});
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down()));  // added this frame
    box->transform()->SetPosition({5, 0, 0});
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down()));  // still where the last step saw it
    // The tick carries the moved transform into physics, after which the old place is empty and
    // the bounds have followed.
    Step();
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::down()));
    EXPECT_TRUE(Physics::Raycast({5, 10, 0}, Vector3::down()));
    Bounds b = box->bounds();
    EXPECT_NEAR(b.center.x, 5.0f, 1e-4f);
    EXPECT_NEAR(b.size().y, 1.0f, 1e-3f);
}

}  // namespace
