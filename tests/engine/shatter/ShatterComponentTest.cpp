/*
 * Breaks whole game objects in a small world and checks what becomes of the rock and its pieces.
 * The fixture builds a floating rock with mesh, collider, body and a tag component, and most tests
 * strike it through its shatter component and inspect the returned objects. Shattering hides the
 * rock at once but its destruction shows after the next frame, so tests tick the world before
 * checking that it is gone. The last test goes through the scheduler, which spreads queued breaks
 * over frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/shatter/ShatterComponent.h"
#include "engine/shatter/ShatterScheduler.h"
#include "tests/support/SolidShapes.h"

using namespace eng;

namespace {

/// A game component riding on the rock, to see that pieces carry it along.
class Tag : public Behaviour {
public:
    int value = 0;
};

class ShatterWorld : public testing::Test {
protected:
    /// A floating breakable rock at `at` with a box collider, a 10 kg body and a tag.
    GameObject* Rock(Vector3 at = {0, 2, 0}, int seed = 7, std::shared_ptr<Mesh> mesh = test::RockMesh(16, 16, 3)) {
        GameObject* go = GameObject::Create("Rock");
        go->transform()->SetPosition(at);
        // The uneven scale brings out mistakes between mesh space and world space, which equal
        // factors could hide.
        go->transform()->SetLocalScale({2, 1, 1.5f});
        go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        go->AddComponent<MeshRenderer>();
        go->AddComponent<BoxCollider>();
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = 10;
        // Without gravity the rock stays where it was put, so expected positions can be computed.
        rb->useGravity = false;
        go->AddComponent<Tag>()->value = 42;
        auto* s = go->AddComponent<ShatterComponent>();
        s->seed = seed;
        return go;
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.Tick(0.02f);
    }
    // Flattens the pieces into plain vectors, each piece's position followed by its mesh vertices.
    // Order counts when two results are compared, so equal results also mean the same order of
    // pieces.
    static std::vector<Vector3> Corners(const std::vector<GameObject*>& pieces) {
        std::vector<Vector3> out;
        for (GameObject* p : pieces) {
            out.push_back(p->transform()->position());
            for (Vector3 v : p->GetComponent<MeshFilter>()->sharedMesh()->vertices()) out.push_back(v);
        }
        return out;
    }

    World world;
};

TEST_F(ShatterWorld, PiecesAreCopiesWithTheirOwnColliderMassAndGeneration) {
    GameObject* rock = Rock();
    rock->SetLayer(9);
    const Vector3 strike{0.8f, 2.3f, 0};
    std::vector<GameObject*> pieces = rock->GetComponent<ShatterComponent>()->Shatter(strike);
    ASSERT_GE(pieces.size(), 4u);
    ASSERT_LE(pieces.size(), 8u);

    float mass = 0;
    Vector3 weighted;
    for (GameObject* p : pieces) {
        ASSERT_TRUE(p->activeInHierarchy());
        ASSERT_NE(p->GetComponent<Tag>(), nullptr);
        // The value was set on the rock and not in the class, so 42 shows that field values are
        // copied along with the components.
        EXPECT_EQ(p->GetComponent<Tag>()->value, 42);
        EXPECT_NE(p->GetComponent<MeshRenderer>(), nullptr);
        // Each break adds one: the first pieces carry 2, and their own pieces 3.
        EXPECT_EQ(p->GetComponent<ShatterComponent>()->generation, 2);
        EXPECT_EQ(p->layer(), 9);
        // One convex collider and nothing of the whole rock's.
        EXPECT_EQ(p->GetComponent<BoxCollider>(), nullptr);
        // Asking for the base class finds colliders of any kind, so a count of 1 also rules out a
        // leftover from the rock.
        auto colliders = p->GetComponents<Collider>();
        ASSERT_EQ(colliders.size(), 1u);
        ASSERT_NE(dynamic_cast<MeshCollider*>(colliders[0]), nullptr);
        // Four points are the fewest that can enclose a volume.
        EXPECT_GE(static_cast<MeshCollider*>(colliders[0])->points.size(), 4u);
        auto* rb = p->GetComponent<Rigidbody>();
        ASSERT_NE(rb, nullptr);
        EXPECT_FALSE(rb->isKinematic);
        mass += rb->mass;
        // Sums position times mass; divided by the total mass below, it gives the common centre.
        // This comes out right if each piece's origin sits at its own centre of mass.
        weighted += p->transform()->position() * rb->mass;
        // Flying away from where it was struck.
        EXPECT_GT(Vector3::Dot(rb->velocity(), p->transform()->position() - strike), 0.0f) << p->name();
        EXPECT_EQ(p->transform()->lossyScale(), (Vector3{2, 1, 1.5f}));
    }
    // The masses share out the whole rock's, and their centre stays where the rock's was.
    EXPECT_NEAR(mass, 10.0f, 1e-3f);
    Solid whole = Solid::FromMesh(*test::RockMesh(16, 16, 3));
    // The centroid is in mesh space, so it is scaled and then moved to the rock's position; the
    // rock has no rotation to apply.
    Vector3 centre = Vector3{0, 2, 0} + Vector3::Scale(SolidCentroid(whole), {2, 1, 1.5f});
    EXPECT_NEAR((weighted / mass - centre).magnitude(), 0.0f, 1e-3f);

    // The rock is switched off by the call itself, so it does not overlap its pieces, and it can
    // no longer be found after the next frame.
    EXPECT_FALSE(rock->activeSelf());
    Frame();
    EXPECT_EQ(GameObject::Find("Rock"), nullptr);
    for (GameObject* p : pieces) EXPECT_NE(Object::Resolve(p->handle()), nullptr);
}

TEST_F(ShatterWorld, SameSeedGivesTheSamePiecesAndAnotherSeedOthers) {
    auto run = [&](int seed) {
        World w;
        GameObject* rock = Rock({0, 2, 0}, seed);
        // Corners copies the numbers out before the local world ends with the lambda, so the
        // comparison touches no pieces.
        return Corners(rock->GetComponent<ShatterComponent>()->Shatter({0.3f, 2.2f, 0.1f}));
    };
    EXPECT_EQ(run(11), run(11));
    EXPECT_NE(run(11), run(12));
}

TEST_F(ShatterWorld, PiecesBreakAgainUntilTheGenerationLimit) {
    GameObject* rock = Rock();
    rock->SetLayer(9);
    rock->GetComponent<ShatterComponent>()->generationLimit = 3;
    // Overrides the rock's layer 9 for the pieces; in the first test, where this is not set, they
    // keep 9.
    rock->GetComponent<ShatterComponent>()->pieceLayer = 0;
    auto first = rock->GetComponent<ShatterComponent>()->Shatter({0, 2, 0});
    ASSERT_FALSE(first.empty());
    for (GameObject* p : first) EXPECT_EQ(p->layer(), 0);
    auto second = first[0]->GetComponent<ShatterComponent>()->Shatter(first[0]->transform()->position());
    ASSERT_FALSE(second.empty());
    for (GameObject* p : second) EXPECT_EQ(p->GetComponent<ShatterComponent>()->generation, 3);
    // With a limit of 3, pieces of generation 3 refuse to break. They return an empty list and
    // stay active.
    EXPECT_TRUE(second[0]->GetComponent<ShatterComponent>()->Shatter(second[0]->transform()->position()).empty());
    EXPECT_TRUE(second[0]->activeSelf());
}

TEST_F(ShatterWorld, MeshesThatCannotBreakAreRefusedAndLeftWhole) {
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        const char* log;
    };
    // The null mesh is passed explicitly, so Rock's default mesh does not step in.
    Case cases[] = {{"open quad", Primitives::Build(PrimitiveType::Quad), "is not closed"},
                    {"no mesh", nullptr, "has no mesh"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        GameObject* rock = Rock({0, 2, 0}, 7, c.mesh);
        if (!c.mesh) rock->GetComponent<MeshFilter>()->SetSharedMesh(nullptr);
        EXPECT_TRUE(rock->GetComponent<ShatterComponent>()->Shatter({0, 2, 0}).empty());
        EXPECT_TRUE(log.Contains(c.log));
        EXPECT_TRUE(rock->activeSelf());
        EXPECT_NE(rock->GetComponent<BoxCollider>(), nullptr);
        // A frame passes to show that no delayed destruction was queued for the refused rock.
        Frame();
        EXPECT_NE(Object::Resolve(rock->handle()), nullptr);
        // Removed at once, so the next case does not start with this rock still in the world.
        World::Current().DestroyImmediate(rock);
    }
}

TEST_F(ShatterWorld, PiecesFallAndComeToRestOnTheGround) {
    GameObject* ground = GameObject::Create("Ground");
    // The box is 1 high and centred on y = 0, so its top is at 0.5, the lower bound checked for
    // the pieces.
    ground->AddComponent<BoxCollider>()->size = {20, 1, 20};
    GameObject* rock = Rock({0, 1.5f, 0});
    // Under a parent, as rocks sit under their site.
    GameObject* site = GameObject::Create("Site");
    // A turned and shifted parent makes local and world poses differ, so a piece placed in the
    // wrong space would land elsewhere.
    site->transform()->SetPositionAndRotation({0.5f, 0, 0.5f}, Quaternion::Euler(0, -100, 0));
    rock->transform()->SetParent(site->transform(), true);
    auto pieces = rock->GetComponent<ShatterComponent>()->Shatter({0, 1.6f, 0});
    for (GameObject* p : pieces) {
        // Nothing stops a rounded piece rolling but its angular drag.
        p->GetComponent<Rigidbody>()->useGravity = true;
        p->GetComponent<Rigidbody>()->angularDrag = 1.0f;
    }
    // 400 frames of 0.02 s give the pieces 8 seconds to fall and settle.
    Frame(400);
    for (GameObject* p : pieces) {
        Vector3 at = p->transform()->position();
        EXPECT_GT(at.y, 0.5f) << p->name() << " fell through the ground";
        EXPECT_LT(at.y, 1.6f) << p->name() << " floats";
        EXPECT_LT(p->GetComponent<Rigidbody>()->velocity().magnitude(), 0.3f) << p->name();
        // Low speed alone could be a passing moment; sleeping means the physics has put the body
        // to rest.
        EXPECT_TRUE(p->GetComponent<Rigidbody>()->IsSleeping()) << p->name() << " never comes to rest";
    }
}

TEST_F(ShatterWorld, SchedulerShattersOnALaterFrameAtMostSoManyAFrame) {
    auto* scheduler = GameObject::Create("Scheduler")->AddComponent<ShatterScheduler>();
    scheduler->maxPerFrame = 1;
    GameObject* a = Rock({0, 2, 0});
    GameObject* b = Rock({5, 2, 0});
    GameObject* gone = Rock({-5, 2, 0});
    Frame();  // everything has started
    scheduler->AddTask(gone, {-5, 2, 0});
    scheduler->AddTask(a, {0, 2, 0});
    scheduler->AddTask(b, {5, 2, 0});
    // Destroyed after it was queued, and first in line, so the scheduler meets a task whose target
    // no longer exists.
    World::Current().Destroy(gone);
    // Adding a task must not break anything by itself; the work waits for a later frame.
    EXPECT_TRUE(a->activeSelf());
    Frame();  // the task of the destroyed rock is dropped; a breaks
    // Pieces are named after the rock with a number added. One existing now shows that the dropped
    // task did not use up the single break allowed per frame.
    EXPECT_EQ(GameObject::Find("Rock.1") != nullptr, true);
    EXPECT_EQ(Object::Resolve(a->handle()), nullptr);
    EXPECT_TRUE(b->activeSelf());
    // Of three tasks one was dropped and one carried out, which leaves the one for b.
    EXPECT_EQ(scheduler->pendingCount(), 1);
    Frame();
    EXPECT_EQ(Object::Resolve(b->handle()), nullptr);
    EXPECT_EQ(scheduler->pendingCount(), 0);
}

}  // namespace
