/*
 * Runs small physics scenes through the engine and checks where bodies end up, what queries hit
 * and what gets logged. A typical test builds objects with the fixture's helpers, advances the
 * world with Step, then reads the transform, the Rigidbody or a raycast, so agreement between
 * transform and simulation is tested along the way. One step is 0.02 s, which turns step counts
 * into times: 150 steps are 3 s. The expected heights assume the fixture's terrain surface lies at
 * y = 2. Edits to fields and transforms are followed by a Step before their effect on the
 * simulation is checked.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

using namespace eng;
using phys_test::PhysicsFixture;

namespace {

class Bodies : public PhysicsFixture {};

TEST_F(Bodies, DroppedBoxComesToRestOnTheGround) {
    Terrain* terrain = MakeTerrain();
    BoxCollider* box = MakeBox("box", {0, 5, 0}, {1, 1, 1}, 2);
    Step(150);
    // SampleHeight is relative to the terrain object, so its y is added to get a world height. The
    // box is 1 m tall, so its centre rests 0.5 above that.
    float ground = terrain->GetPosition().y + terrain->SampleHeight({0, 0, 0});
    EXPECT_NEAR(box->transform()->position().y, ground + 0.5f, 0.03f);
    EXPECT_NEAR(box->transform()->position().x, 0.0f, 0.01f);
    EXPECT_LT(box->GetComponent<Rigidbody>()->velocity().magnitude(), 0.1f);
}

TEST_F(Bodies, CollidersOnChildObjectsFormOneCompound) {
    MakeTerrain();
    GameObject* root = GameObject::Create("dumbbell");
    root->transform()->SetPosition({0, 6, 0});
    auto* rb = root->AddComponent<Rigidbody>();
    for (float x : {-1.0f, 1.0f}) {
        GameObject* end = GameObject::Create("end");
        end->transform()->SetParent(root->transform(), false);
        end->transform()->SetLocalPosition({x, 0, 0});
        end->AddComponent<SphereCollider>()->radius = 0.5f;
        // Checked before any step: the collider must find the body on its parent as soon as it is
        // added.
        EXPECT_EQ(end->GetComponent<SphereCollider>()->attachedRigidbody(), rb);
    }
    Step(200);
    // Resting on both balls: level, the root half a metre above the ground.
    EXPECT_NEAR(root->transform()->position().y, 2.0f + 0.5f, 0.05f);
    EXPECT_NEAR(root->transform()->up().y, 1.0f, 1e-3f);
    // The two balls must not become bodies of their own; they are shapes of the root's single
    // body.
    EXPECT_EQ(physics().bodyCount(), 1);
}

TEST_F(Bodies, KinematicPlatformCarriesADynamicBox) {
    BoxCollider* platform = MakeBox("platform", {0, 1, 0}, {6, 0.5f, 6});
    platform->gameObject()->AddComponent<Rigidbody>()->isKinematic = true;
    // The platform is 0.5 thick around y = 1, so its top is at 1.25 and the load rests with its
    // centre at 1.75. Starting at 1.76 leaves a 1 cm drop that settles during the 30 steps below.
    BoxCollider* box = MakeBox("load", {0, 1.76f, 0}, {1, 1, 1}, 1);
    platform->friction = box->friction = 1.0f;
    Step(30);
    float startX = box->transform()->position().x;
    // Ease the platform 2 m along x over two seconds by moving its transform;
    // the load rides along on friction alone.
    const int steps = 100;
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps;
        // The smoothstep curve starts and ends at zero speed: t = 0.5 gives x = 1, t = 1 gives x =
        // 2. Its peak acceleration is 2 * 6 / 2² = 3 m/s², well within what friction 1 can pass on
        // under normal gravity. A linear move would jerk the load at both ends and could make it
        // slip.
        platform->transform()->SetPosition({2.0f * t * t * (3 - 2 * t), 1, 0});
        Step();
    }
    Step(10);
    EXPECT_NEAR(box->transform()->position().x - startX, 2.0f, 0.05f);
    EXPECT_NEAR(box->transform()->position().y, 1.75f, 0.05f);
}

TEST_F(Bodies, TeleportAndReparentKeepBodyAndTransformInStep) {
    BoxCollider* box = MakeBox("box", {0, 10, 0}, {1, 1, 1}, 1);
    Rigidbody* rb = box->GetComponent<Rigidbody>();
    rb->useGravity = false;
    Step();
    box->transform()->SetPosition({5, 3, 5});
    Step();
    EXPECT_NEAR(box->transform()->position().x, 5.0f, 1e-4f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({5, 10, 5}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider, box);

    // Under a moved parent, the body moves with it.
    GameObject* holder = GameObject::Create("holder");
    // Keeps the world pose, so the box stays at x = 5 until the holder moves by -4, which puts it
    // at x = 1.
    box->transform()->SetParent(holder->transform(), true);
    holder->transform()->SetPosition({-4, 0, 0});
    Step();
    EXPECT_NEAR(box->transform()->position().x, 1.0f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast({1, 10, 5}, Vector3::down(), hit));
    EXPECT_EQ(hit.rigidbody, rb);
}

TEST_F(Bodies, InactiveObjectsLeaveTheWorldAndComeBack) {
    MakeTerrain();
    BoxCollider* box = MakeBox("box", {0, 4, 0}, {1, 1, 1}, 1);
    Step(5);
    EXPECT_EQ(physics().bodyCount(), 1);
    EXPECT_EQ(physics().colliderCount(), 2);
    box->gameObject()->SetActive(false);
    // The counts are read with no Step in between, so deactivation has to take effect at once. The
    // collider that remains is the terrain's.
    EXPECT_EQ(physics().bodyCount(), 0);
    EXPECT_EQ(physics().colliderCount(), 1);
    // The ray runs from y = 10 down to y = -10 and would hit the ground, so the mask leaves out
    // the terrain layer and only the box could answer.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::down(), 20, ~Layers::GetMask({"Terrain"})));
    float y = box->transform()->position().y;
    Step(20);
    EXPECT_FLOAT_EQ(box->transform()->position().y, y);  // not simulated while away
    box->gameObject()->SetActive(true);
    // Queries must find the box again straight after activation, before the next step.
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), 20, ~Layers::GetMask({"Terrain"})));
    Step(20);
    EXPECT_LT(box->transform()->position().y, y);

    // Disabling just the collider takes it out of queries; the body stays.
    box->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::down(), 20, ~Layers::GetMask({"Terrain"})));
    EXPECT_EQ(physics().bodyCount(), 1);
}

TEST_F(Bodies, RemovingTheBodyLeavesItsCollidersStatic) {
    BoxCollider* box = MakeBox("box", {0, 3, 0}, {1, 1, 1}, 1);
    Step(10);
    Destroy(box->GetComponent<Rigidbody>());
    Step();  // the body goes at the end of this frame
    float y = box->transform()->position().y;
    // There is no terrain in this scene, so a body that was still simulated would go on falling
    // and change y.
    Step(20);
    EXPECT_EQ(physics().bodyCount(), 0);
    EXPECT_FLOAT_EQ(box->transform()->position().y, y);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider, box);
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(Bodies, FieldEditsApplyOnTheNextStep) {
    MakeTerrain();
    BoxCollider* box = MakeBox("box", {0, 4, 0}, {1, 1, 1}, 1);
    Rigidbody* rb = box->GetComponent<Rigidbody>();
    rb->useGravity = false;
    Step(10);
    EXPECT_NEAR(box->transform()->position().y, 4.0f, 1e-4f);
    rb->useGravity = true;
    Step(10);
    // Ten steps are 0.2 s, in which free fall covers about 0.2 m, enough to pass below 3.9.
    EXPECT_LT(box->transform()->position().y, 3.9f);

    rb->isKinematic = true;
    // One step lets the switch to kinematic reach the simulation before the reference height is
    // taken.
    Step();
    float y = box->transform()->position().y;
    Step(10);
    EXPECT_FLOAT_EQ(box->transform()->position().y, y);
    rb->isKinematic = false;

    // The centre is near 3.8 by now, so the new half height of 2 puts the bottom about 0.2 m under
    // the ground. The body has to be pushed out upwards before it can rest at 4.
    box->size = {1, 4, 1};  // taller: rests higher
    Step(150);
    EXPECT_NEAR(box->transform()->position().y, 2.0f + 2.0f, 0.05f);
}

TEST_F(Bodies, ForcesAndVelocity) {
    BoxCollider* box = MakeBox("box", {0, 0, 0}, {1, 1, 1}, 2);
    Rigidbody* rb = box->GetComponent<Rigidbody>();
    rb->useGravity = false;
    Step();
    rb->AddForce({4, 0, 0}, ForceMode::Impulse);  // 2 m/s on 2 kg
    // Impulse and VelocityChange show in velocity() at once, without a step. ForceMode::Force
    // below is read only after the step that integrates it: 100 N / 2 kg * 0.02 s = 1 m/s.
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-4f);
    rb->AddForce({0, 0, 1}, ForceMode::VelocityChange);
    EXPECT_NEAR(rb->velocity().z, 1.0f, 1e-4f);
    rb->AddForce({0, 100, 0}, ForceMode::Force);  // 50 m/s^2 for one step
    Step();
    EXPECT_NEAR(rb->velocity().y, 1.0f, 1e-3f);
    // One step at 2 m/s covers 0.04 m.
    EXPECT_NEAR(box->transform()->position().x, 0.04f, 1e-3f);

    rb->SetVelocity({0, 0, 0});
    Vector3 centre = rb->worldCenterOfMass();
    // The strength falls off linearly with distance to the centre of mass: 10 * (1 - 3/6) = 5, and
    // 5 / 2 kg = 2.5 m/s. Measured to the nearest face, 2.5 m away, it would come to about 2.9.
    // The centre is read from the body because the box has drifted from the origin.
    rb->AddExplosionForce(10, centre - Vector3{3, 0, 0}, 6, 0, ForceMode::Impulse);  // half strength at half the radius
    EXPECT_NEAR(rb->velocity().x, 2.5f, 1e-3f);
    rb->SetVelocity({0, 0, 0});
    rb->AddExplosionForce(10, centre - Vector3{7, 0, 0}, 6, 0, ForceMode::Impulse);  // out of reach
    EXPECT_NEAR(rb->velocity().x, 0.0f, 1e-6f);
}

TEST_F(Bodies, SleepAndWake) {
    MakeTerrain();
    BoxCollider* box = MakeBox("box", {0, 2.6f, 0}, {1, 1, 1}, 1);
    Rigidbody* rb = box->GetComponent<Rigidbody>();
    // The box drops 0.1 m and then has most of 5 s to lie still, so it falls asleep by itself
    // before the explicit WakeUp and Sleep calls are tried.
    Step(250);
    EXPECT_TRUE(rb->IsSleeping());
    rb->WakeUp();
    EXPECT_FALSE(rb->IsSleeping());
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());

    // A zero threshold keeps a body awake for good.
    BoxCollider* awake = MakeBox("awake", {3, 2.6f, 0}, {1, 1, 1}, 1);
    awake->GetComponent<Rigidbody>()->sleepThreshold = 0;
    Step(250);
    EXPECT_FALSE(awake->GetComponent<Rigidbody>()->IsSleeping());
}

TEST_F(Bodies, SmallFastLumpsDoNotTunnelWithContinuousDetection) {
    // The top of the floor is at y = 0 and it is only 0.1 thick, as is the lump.
    BoxCollider* floor = MakeBox("floor", {0, -0.05f, 0}, {20, 0.1f, 20});
    (void)floor;
    struct Case { CollisionDetectionMode mode; bool stays; };
    for (Case c : {Case{CollisionDetectionMode::Discrete, false}, Case{CollisionDetectionMode::Continuous, true}}) {
        BoxCollider* lump = MakeBox("lump", {0, 3.5f, 0}, {0.1f, 0.1f, 0.1f}, 0.1f);
        Rigidbody* rb = lump->GetComponent<Rigidbody>();
        rb->collisionDetectionMode = c.mode;
        rb->useGravity = false;
        Step();
        // At 150 m/s the lump covers 3 m per step: from 3.5 to 0.5, then to -2.5. It never
        // overlaps the floor at the end of a step, so discrete detection misses it, while
        // continuous detection must stop it on the way.
        rb->SetVelocity({0, -150, 0});
        Step(5);
        EXPECT_EQ(lump->transform()->position().y > -0.5f, c.stays) << static_cast<int>(c.mode);
        Destroy(lump->gameObject());
        // Destroy waits for the end of the frame, so this step clears the lump away before the
        // next case puts one in the same place.
        Step();
    }
}

TEST_F(Bodies, BadSizesAndMassesAreReportedAndReplaced) {
    LogCapture log;
    MakeTerrain();
    // Two kinds of bad size in one box: zero becomes the minimum of 0.01, while a negative value
    // becomes its magnitude, so -2 is used as 2.
    BoxCollider* flat = MakeBox("flatBox", {0, 4, 0}, {1, 0, -2}, 1);
    GameObject* massless = GameObject::Create("massless");
    massless->transform()->SetPosition({3, 4, 0});
    massless->AddComponent<Rigidbody>()->mass = 0;
    massless->AddComponent<SphereCollider>()->radius = -0.5f;
    GameObject* nanMass = GameObject::Create("nanMass");
    nanMass->transform()->SetPosition({-3, 4, 0});
    nanMass->AddComponent<Rigidbody>()->mass = std::nanf("");
    nanMass->AddComponent<CapsuleCollider>()->direction = 7;
    GameObject* hull = GameObject::Create("hull");
    hull->transform()->SetPosition({6, 4, 0});
    hull->AddComponent<Rigidbody>();
    // Three points always lie in one plane, so no convex solid can be built from them.
    hull->AddComponent<MeshCollider>()->points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    Step(100);

    EXPECT_TRUE(log.Contains("BoxCollider on 'flatBox': box size y 0 must be positive; using 0.01"));
    EXPECT_TRUE(log.Contains("BoxCollider on 'flatBox': box size z -2 must be positive; using 2"));
    EXPECT_TRUE(log.Contains("Rigidbody on 'massless': mass 0"));
    EXPECT_TRUE(log.Contains("SphereCollider on 'massless': sphere radius -0.5 must be positive; using 0.5"));
    EXPECT_TRUE(log.Contains("Rigidbody on 'nanMass': mass nan"));
    EXPECT_TRUE(log.Contains("CapsuleCollider on 'nanMass': capsule direction 7"));
    EXPECT_TRUE(log.Contains("MeshCollider on 'hull': convex mesh of 3 points spans no volume"));
    EXPECT_EQ(log.Count("Rigidbody on 'massless': mass 0"), 1);  // once, not every step
    // The wafer-thin box and the hull without volume have no predictable resting height, so only a
    // finite position is asked of them.
    for (GameObject* go : {flat->gameObject(), hull}) EXPECT_TRUE(go->transform()->position().IsFinite()) << go->name();
    // Substitutes of ordinary size come to rest on the ground like any body.
    for (GameObject* go : {massless, nanMass}) {
        Vector3 p = go->transform()->position();
        EXPECT_GT(p.y, 1.9f) << go->name();
        // Being below the start height of 4 shows the substitute mass and shape do fall; staying
        // above 1.9 shows the ground at 2 holds them.
        EXPECT_LT(p.y, 4.0f) << go->name();
    }
}

TEST_F(Bodies, NotANumberInputsNeverPoisonThePose) {
    LogCapture log;
    BoxCollider* box = MakeBox("box", {0, 1, 0}, {1, 1, 1}, 1);
    Rigidbody* rb = box->GetComponent<Rigidbody>();
    rb->SetVelocity({std::nanf(""), 0, 0});
    rb->AddForce({0, INFINITY, 0});
    // A bad transform takes another path into the simulation than the velocity and force calls
    // above, so it is fed in separately and stepped before being overwritten with a good position.
    box->transform()->SetPosition({std::nanf(""), 0, 0});
    Step(3);
    box->transform()->SetPosition({0, 1, 0});
    Step(3);
    EXPECT_TRUE(box->transform()->position().IsFinite());
    EXPECT_TRUE(rb->velocity().IsFinite());
    EXPECT_TRUE(log.Contains("Rigidbody on 'box': velocity is not a number; ignored"));
    EXPECT_TRUE(log.Contains("Rigidbody on 'box': was moved to a position that is not a number") ||
                log.Contains("Rigidbody on 'box' was moved to a position that is not a number"));
}

TEST_F(Bodies, TheCollisionMatrixDecidesWhatMeets) {
    MakeTerrain();
    BoxCollider* ghost = MakeBox("ghost", {0, 3, 0}, {1, 1, 1}, 1);
    BoxCollider* solid = MakeBox("solid", {3, 3, 0}, {1, 1, 1}, 1);
    ghost->gameObject()->SetLayer(Layers::NameToLayer("Lump"));
    // Only this pair of layers is switched off, so the solid box in the default setup still lands
    // at 2.5 while the ghost falls past it.
    Layers::SetCollides(Layers::NameToLayer("Lump"), Layers::NameToLayer("Terrain"), false);
    Step(60);
    EXPECT_LT(ghost->transform()->position().y, 0.0f);  // fell through the ground
    EXPECT_NEAR(solid->transform()->position().y, 2.5f, 0.05f);
}

TEST_F(Bodies, ReparentedCollidersChangeBodies) {
    GameObject* a = GameObject::Create("a");
    auto* ra = a->AddComponent<Rigidbody>();
    ra->isKinematic = true;
    a->AddComponent<BoxCollider>();
    GameObject* b = GameObject::Create("b");
    b->transform()->SetPosition({5, 0, 0});
    auto* rbB = b->AddComponent<Rigidbody>();
    rbB->isKinematic = true;
    b->AddComponent<BoxCollider>();
    GameObject* part = GameObject::Create("part");
    part->transform()->SetParent(a->transform(), false);
    part->transform()->SetLocalPosition({0, 2, 0});
    auto* partCollider = part->AddComponent<SphereCollider>();
    Step();
    EXPECT_EQ(partCollider->attachedRigidbody(), ra);

    // Passing false keeps the local offset of (0, 2, 0), so under b the part lands at world (5, 2,
    // 0), where the ray and the bounds look for it.
    part->transform()->SetParent(b->transform(), false);
    Step();
    EXPECT_EQ(partCollider->attachedRigidbody(), rbB);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({5, 10, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider, partCollider);
    EXPECT_EQ(hit.rigidbody, rbB);
    EXPECT_NEAR(partCollider->bounds().center.y, 2.0f, 1e-3f);
    // The ray ends at y = 2.4, just below the top of a ball of radius 0.5 centred at 2, and short
    // of a's own box. A hit would mean the part is still in its old place.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::down(), 7.6f));  // gone from a's compound

    // Moving a part relative to its body moves it in the world.
    part->transform()->SetLocalPosition({0, 3, 0});
    Step();
    ASSERT_TRUE(Physics::Raycast({5, 10, 0}, Vector3::down(), hit));
    EXPECT_NEAR(hit.point.y, 3.5f, 1e-3f);

    // A body added above a static collider takes it in.
    GameObject* loose = GameObject::Create("loose");
    loose->transform()->SetPosition({-5, 0, 0});
    auto* looseBox = loose->AddComponent<BoxCollider>();
    Step();
    EXPECT_EQ(looseBox->attachedRigidbody(), nullptr);
    auto* late = loose->AddComponent<Rigidbody>();
    Step();
    EXPECT_EQ(looseBox->attachedRigidbody(), late);
    // Gravity moves it at once, so the box is now carried by a falling body and is no longer
    // static.
    EXPECT_LT(loose->transform()->position().y, 0.0f);
}

TEST_F(Bodies, SurfacesBounceAndGrip) {
    struct Case { const char* name; float friction, bounciness; bool slides; bool bounces; };
    const Case cases[] = {
        {"grippy", 1.0f, 0.0f, false, false},
        {"icy", 0.0f, 0.0f, true, false},
        {"rubber", 1.0f, 0.9f, false, true},
    };
    for (const Case& c : cases) {
        World w;  // each case in a world of its own
        // A 20-degree ramp, and a level floor further along.
        BoxCollider* ramp = MakeBox("ramp", {0, 0, 0}, {10, 0.2f, 4});
        // tan 20° is about 0.36: friction 1 holds the block on this slope, and friction 0 lets it
        // go.
        ramp->transform()->SetEulerAngles({0, 0, 20});
        ramp->friction = c.friction;
        BoxCollider* floor = MakeBox("floor", {30, -1, 0}, {10, 0.2f, 10});
        floor->bounciness = c.bounciness;
        // Along the ramp's normal the centres are 0.1 + 0.5 = 0.6 apart at rest, which is 0.6 /
        // cos 20° = 0.64 measured straight up. Starting at 0.65 leaves about 1 cm, so the small
        // drop does not count as sliding.
        BoxCollider* block = MakeBox("block", {0, 0.65f, 0}, {1, 1, 1}, 1);
        block->transform()->SetEulerAngles({0, 0, 20});
        block->friction = c.friction;
        auto* ball = GameObject::Create("ball")->AddComponent<SphereCollider>();
        ball->gameObject()->AddComponent<Rigidbody>();
        ball->transform()->SetPosition({30, 3, 0});
        ball->bounciness = c.bounciness;
        float fastestUp = 0;
        for (int i = 0; i < 100; ++i) {
            w.Tick(Time::fixedDeltaTime());
            // The peak is kept because the ball slows as it rises and may be falling again by the
            // last step.
            fastestUp = std::max(fastestUp, ball->GetComponent<Rigidbody>()->velocity().y);
        }
        float slid = Vector3::Distance(block->transform()->position(), {0, 0.65f, 0});
        EXPECT_EQ(slid > 0.5f, c.slides) << c.name << " slid " << slid;
        // Falling 3.4 m hits at about 8 m/s; a rubber floor sends most of that back.
        EXPECT_EQ(fastestUp > 4.0f, c.bounces) << c.name << " rose at " << fastestUp;
    }
}

}  // namespace
