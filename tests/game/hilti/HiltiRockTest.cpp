// The jackhammer against breakable rocks in a small scene: a hammer with a
// box bit above a rock field of one or two rocks, the HUD's bar, a camera shake.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/camera/ImpulseSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/data/Content.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/shatter/ShatterComponent.h"
#include "engine/shatter/ShatterScheduler.h"
#include "game/tools/Hilti.h"
#include "game/tools/ShaaterToolManager.h"
#include "game/tools/ShatterOnCollision.h"
#include "game/tools/ShatterToolHandler.h"
#include "tests/game/ui/HudBuilder.h"
#include "tests/support/SolidShapes.h"

using namespace eng;
using test::DesignerField;

namespace {

// Holds the scene shared by the hammer tests. Rocks are parented under the field that carries the
// manager, which sums up their wear for the HUD bar. Tests build rocks and a hammer, tick so that
// they start, then switch the hammer and move it by hand; contacts found during the ticks do the
// rest.
class HiltiRocks : public testing::Test {
protected:
    HiltiRocks() {
        Content::SetRoot(std::string(EXCAVATOR_SOURCE_DIR) + "/content");  // the debris rock prefab
        // The World member is constructed before this body runs, so the objects created here
        // already have a world to live in.
        ui = test::HudBuilder{}.Build();
        GameObject::Create("Shake")->AddComponent<ImpulseSource>();
        field = GameObject::Create("RockField");
        manager = field->AddComponent<ShaaterToolManager>();
    }

    /// A kinematic hammer whose 0.2 m box bit hangs 1 m below its object.
    Hilti* Hammer(Vector3 at) {
        GameObject* go = GameObject::Create("Hilti");
        go->transform()->SetPosition(at);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->isKinematic = true;
        rb->kinematicContacts = true;
        rb->useGravity = false;
        // Passing false keeps the child's local pose, so a part sits relative to the hammer
        // wherever that was placed. The names matter too: Effect looks up the two dust systems by
        // theirs.
        auto child = [](const char* name, GameObject* parent) {
            GameObject* c = GameObject::Create(name);
            c->transform()->SetParent(parent->transform(), false);
            return c;
        };
        GameObject* bit = child("Bit", child("Model", child("ModelHolder", go)));
        // The centre is 1 m down and half the box is 0.1 m, so the bottom face is 1.1 m below the
        // hammer's origin. Touch relies on that sum.
        bit->transform()->SetLocalPosition({0, -1, 0});
        bit->transform()->SetLocalScale({0.2f, 0.2f, 0.2f});
        bit->AddComponent<MeshFilter>()->primitive = PrimitiveType::Box;
        bit->AddComponent<MeshRenderer>();
        bit->AddComponent<BoxCollider>();
        child("DustRot", go)->AddComponent<ParticleSystem>();
        child("DustDirt", go)->AddComponent<ParticleSystem>();
        auto* hilti = go->AddComponent<Hilti>();
        DesignerField<std::vector<Template>>(hilti, "rockTemplates") = {Template("prefabs/debrisRock1.json")};
        return hilti;
    }

    /// A breakable rock of half a metre on the ground at `at`, under the field.
    ShatterToolHandler* Rock(const char* name, Vector3 at, float wear = 4.0f, ShatterScheduler* scheduler = nullptr) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(field->transform(), false);
        go->transform()->SetPosition(at);
        auto mesh = test::RockMesh(12, 10, 5, 0.25f, 0.1f);
        go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        go->AddComponent<MeshRenderer>();
        // The collider takes its points from the rendered mesh, so the bit meets the rock where it
        // is drawn.
        go->AddComponent<MeshCollider>()->points = mesh->vertices();
        go->AddComponent<Rigidbody>()->mass = 20;
        go->AddComponent<ShatterComponent>()->seed = 3;
        auto* onCollision = go->AddComponent<ShatterOnCollision>();
        // Without a scheduler a shatter request past the cooldown is carried out within the call;
        // with one it waits in the scheduler's queue.
        if (scheduler) DesignerField<Ref<ShatterScheduler>>(onCollision, "scheduler") = scheduler;
        auto* outline = go->AddComponent<Outline>();
        auto* handler = go->AddComponent<ShatterToolHandler>();
        DesignerField<float>(handler, "requrementTime") = wear;
        DesignerField<Ref<Outline>>(handler, "outline") = outline;
        return handler;
    }

    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) world.Tick(dt);
    }
    // Starts the hammer's own switching sequence and ticks once so that it takes effect. That
    // frame counts as running time in tests that add up frames.
    void Switch(Hilti* h, bool on) {
        h->StartSequence(h->SetActionCoroutine(on, {}));
        Frames(1);
    }
    /// Puts the bit's bottom `depth` into a rock top at height 0.25 (or high above it).
    static void Touch(Hilti* h, bool touching, float depth = 0.05f) {
        Vector3 p = h->transform()->position();
        // At the default depth the hammer goes to 0.25 + 1.1 - 0.05 = 1.30, which puts the bit's
        // bottom at 0.20, 5 cm inside the rock. Lifted to 3.0, the bottom is at 1.9, clear of it.
        // x and z stay as they are.
        h->transform()->SetPosition({p.x, touching ? 0.25f + 1.1f - depth : 3.0f, p.z});
    }
    static ParticleSystem* Effect(Hilti* h, const char* name) {
        return h->transform()->Find(name)->gameObject()->GetComponent<ParticleSystem>();
    }
    static int Pieces() {
        int n = 0;
        // An unbroken rock also carries a ShatterComponent, so pieces are told apart by a
        // generation above 1.
        for (auto* s : FindObjectsOfType<ShatterComponent>())
            if (s->generation > 1) ++n;
        return n;
    }

    World world;
    Corvane::Games::Managers::UIManager* ui = nullptr;
    GameObject* field = nullptr;
    ShaaterToolManager* manager = nullptr;
};

TEST_F(HiltiRocks, SwitchedOffHammerCannotWearARockAndARunningOneCan) {
    LogCapture log;
    ShatterToolHandler* rock = Rock("Rock", {0, 0, 0});
    Hilti* hilti = Hammer({0, 3, 0});
    // The test has not switched anything yet: the hammer turns itself off while starting, and the
    // log line checked next proves it.
    Frames(2);
    ASSERT_TRUE(log.Contains("Hilti False"));
    for (const auto& c : hilti->toolColliders()) EXPECT_FALSE(c->enabled());
    // The bit is held in the rock for half a second with its colliders disabled, so no contact
    // forms and no wear is taken.
    Touch(hilti, true);
    Frames(30);
    EXPECT_FLOAT_EQ(rock->RequrementTime(), 4.0f);
    EXPECT_FALSE(rock->IsStay());

    // The bit is already in the rock, so enabling its colliders is enough to begin the contact,
    // without moving the hammer.
    Switch(hilti, true);
    EXPECT_TRUE(log.Contains("Hilti True"));
    for (const auto& c : hilti->toolColliders()) EXPECT_TRUE(c->enabled());
    EXPECT_TRUE(Effect(hilti, "DustRot")->isPlaying());
    Frames(30);
    EXPECT_TRUE(rock->IsStay());
    // About 30 frames have run; asking for more than 25 frames' worth leaves a few for the contact
    // to be noticed.
    EXPECT_LT(rock->RequrementTime(), 4.0f - 25 * ShatterToolHandler::kWearPerFrame);
    EXPECT_TRUE(Effect(hilti, "DustDirt")->isPlaying());
}

TEST_F(HiltiRocks, LiftingStopsTheWearAndTheSprayAndKeepsWhatWasDone) {
    ShatterToolHandler* rock = Rock("Rock", {0, 0, 0});
    Hilti* hilti = Hammer({0, 3, 0});
    Frames(2);
    Switch(hilti, true);
    // The manager is set up before the bit touches, so that its elapsed time covers the same wear
    // the rock loses.
    manager->Setup();
    Touch(hilti, true);
    Frames(40);
    Touch(hilti, false);
    // A few ticks let the end of the contact be reported before the values are read as final.
    Frames(3);
    const float left = rock->RequrementTime();
    const float done = manager->ElapsedTime();
    EXPECT_FALSE(rock->IsStay());
    EXPECT_FALSE(Effect(hilti, "DustDirt")->isEmitting());
    Frames(30);
    EXPECT_FLOAT_EQ(rock->RequrementTime(), left);
    EXPECT_FLOAT_EQ(manager->ElapsedTime(), done);
    // What the manager has gained equals what the rock has lost: with 1.2 worn off, the rock would
    // hold 2.8 and the manager 1.2.
    EXPECT_NEAR(done, 4.0f - left, 1e-4f);
    Touch(hilti, true);
    Frames(10);
    EXPECT_LT(rock->RequrementTime(), left);
}

struct FrameRate {
    const char* name;
    float dt;
};
// Runs the same test at two frame rates, to show that wear goes by frames and not by seconds.
class WearPerFrame : public HiltiRocks, public testing::WithParamInterface<FrameRate> {};
INSTANTIATE_TEST_SUITE_P(Rates, WearPerFrame, testing::Values(FrameRate{"at60fps", 1.0f / 60}, FrameRate{"at20fps", 1.0f / 20}),
                         [](const testing::TestParamInfo<FrameRate>& i) { return std::string(i.param.name); });

TEST_P(WearPerFrame, DefaultRockBreaksOnThe201stFrameOfWearAndFillsTheBar) {
    ShatterToolHandler* rock = Rock("Rock", {0, 0, 0});
    Hilti* hilti = Hammer({0, 3, 0});
    Frames(2);
    Switch(hilti, true);
    manager->Setup();
    int wearFrames = 0;
    // The event is raised once for each frame of wear, so counting its calls leaves out the frames
    // before the contact starts.
    rock->OnDeform.Add([&](float) { ++wearFrames; });
    Touch(hilti, true);
    float seconds = 0;
    // The cap of 400 frames is about twice what is needed, so a rock that never breaks fails the
    // assertion after the loop instead of hanging the test.
    for (int i = 0; i < 400 && !rock->IsShattered(); ++i) {
        Frames(1, GetParam().dt);
        if (wearFrames > 0) seconds += GetParam().dt;
    }
    ASSERT_TRUE(rock->IsShattered());
    // The count is the same at both rates, so the time differs: 201 frames last 3.35 s at 60 fps
    // and 10.05 s at 20 fps.
    EXPECT_EQ(wearFrames, 201);
    EXPECT_NEAR(seconds, 201 * GetParam().dt, 1.5f * GetParam().dt);
    EXPECT_TRUE(ui->fillBar->filled());
    // Broken: no outline, a loose body handed to the toolkit, pieces in its place.
    Frames(1, GetParam().dt);
    EXPECT_EQ(FindObjectOfType<Outline>(), nullptr);
    EXPECT_EQ(GameObject::Find("Rock"), nullptr);
    // The rock itself is looked up by name after this last tick, since its handler pointer may no
    // longer be valid once the object is gone.
    EXPECT_GE(Pieces(), 4);
}

TEST_F(HiltiRocks, ARockThatGoesFromUnderTheBitStopsTheSpray) {
    // A rock that breaks or is removed gets no exit report of its own.
    ShatterToolHandler* rock = Rock("Rock", {0, 0, 0});
    Hilti* hilti = Hammer({0, 3, 0});
    Frames(2);
    Switch(hilti, true);
    Touch(hilti, true);
    Frames(10);
    ASSERT_TRUE(Effect(hilti, "DustDirt")->isEmitting());
    // The hammer stays on and in place, so the loss of the rock is all that can end the spray.
    World::Current().Destroy(rock->gameObject());
    Frames(2);
    EXPECT_FALSE(Effect(hilti, "DustDirt")->isEmitting());
}

TEST_F(HiltiRocks, BrokenRockAndItsPiecesGiveNoMoreProgress) {
    Rock("Rock", {0, 0, 0}, 0.5f);
    Hilti* hilti = Hammer({0, 3, 0});
    // A wear of 0.5 lasts only about 25 frames, so without this wait the rock could be worn
    // through while requests to shatter are still held off.
    Frames(40);  // past the shatter cooldown
    Switch(hilti, true);
    manager->Setup();
    Touch(hilti, true, 0.15f);
    for (int i = 0; i < 60 && Pieces() == 0; ++i) Frames(1);
    ASSERT_GT(Pieces(), 0);
    const float done = manager->ElapsedTime();
    // Wear comes off in whole frame steps of about 0.02, so the total may pass 0.5 by up to one
    // step; the tolerance is just above that.
    EXPECT_NEAR(done, 0.5f, 0.021f);
    // Taken after the break, so the pieces are already in the count and only later additions show
    // up.
    const int objects = world.objectCount();
    // Keep hammering where the rock was, on its pieces.
    Touch(hilti, true, 0.3f);
    Frames(90);
    EXPECT_FLOAT_EQ(manager->ElapsedTime(), done);
    for (auto* s : FindObjectsOfType<ShatterComponent>()) EXPECT_EQ(s->generation, 2);  // pieces do not break again
    EXPECT_LE(world.objectCount(), objects + 2);  // no stream of debris
}

TEST_F(HiltiRocks, BarMaximumIsTheSumOfStartingWearAndOutlinesTakeTheStageColour) {
    ShatterToolHandler* a = Rock("RockA", {0, 0, 0}, 4.0f);
    ShatterToolHandler* b = Rock("RockB", {3, 0, 0}, 2.5f);
    Frames(1);
    // The starting wear of both rocks: 4.0 + 2.5.
    EXPECT_FLOAT_EQ(manager->TotalCount(), 6.5f);
    ASSERT_EQ(manager->Handlers().size(), 2u);
    EXPECT_EQ(a->GetComponent<Outline>()->color, 0);
    manager->Setup();
    EXPECT_EQ(a->GetComponent<Outline>()->color, 1);
    EXPECT_EQ(b->GetComponent<Outline>()->color, 1);
    // Amounts add up instead of replacing each other: 6.48 of 6.5 leaves the bar open, and 0.02
    // more completes it.
    manager->UpdateFillBar(6.48f);
    EXPECT_FALSE(ui->fillBar->filled());
    manager->UpdateFillBar(0.02f);
    EXPECT_TRUE(ui->fillBar->filled());
}

TEST_F(HiltiRocks, SetupBeforeTheFirstFrameStillCountsEveryRock) {
    Rock("RockA", {0, 0, 0}, 4.0f);
    Rock("RockB", {3, 0, 0}, 4.0f);
    manager->Setup();  // a first stage is armed on the sequencer's first frame
    EXPECT_FLOAT_EQ(manager->TotalCount(), 8.0f);
    // The rocks' own start must not add them a second time: the total stays at 8, not 16.
    Frames(1);
    EXPECT_FLOAT_EQ(manager->TotalCount(), 8.0f);
}

TEST_F(HiltiRocks, ShatterRequestsWaitOutTheCooldownAndTheScheduler) {
    auto* scheduler = GameObject::Create("Scheduler")->AddComponent<ShatterScheduler>();
    ShatterToolHandler* direct = Rock("Direct", {0, 0, 0});
    ShatterToolHandler* queued = Rock("Queued", {3, 0, 0}, 4.0f, scheduler);
    Frames(10);
    // A contact on top of the rock, at height 0.25 and pointing up, naming the rock's own
    // collider.
    ShatterContact at{{0, 0.25f, 0}, {0, 1, 0}, Ref<Collider>(direct->GetComponent<Collider>())};
    // Only ten frames, about 0.17 s, have passed since the rock was made, which is inside the
    // cooldown.
    direct->GetComponent<ShatterOnCollision>()->Shatter(at);
    Frames(1);
    EXPECT_NE(GameObject::Find("RockField/Direct"), nullptr) << "broke within the cooldown";
    // Brings the total to 41 frames, about 0.68 s, which is past the cooldown.
    Frames(30);
    direct->GetComponent<ShatterOnCollision>()->Shatter(at);  // no scheduler: at once
    // The pieces exist as soon as the call returns, but the whole rock is checked as gone only
    // after the next tick.
    EXPECT_GE(Pieces(), 2);
    Frames(1);
    EXPECT_EQ(GameObject::Find("RockField/Direct"), nullptr);

    ShatterContact q{{3, 0.25f, 0}, {0, 1, 0}, Ref<Collider>(queued->GetComponent<Collider>())};
    queued->GetComponent<ShatterOnCollision>()->Shatter(q);
    // The call only queues the request, so the rock is still active here; the ticks below let the
    // scheduler carry it out.
    EXPECT_EQ(scheduler->pendingCount(), 1);
    EXPECT_TRUE(queued->gameObject()->activeSelf());
    Frames(2);
    EXPECT_EQ(GameObject::Find("RockField/Queued"), nullptr);
}

TEST_F(HiltiRocks, BitVibratesOnlyWhileRunningAndDebrisFollowsTheHammeringTime) {
    ShatterToolHandler* rock = Rock("Rock", {0, 0, 0});
    Hilti* hilti = Hammer({0, 3, 0});
    Frames(2);
    // Read after the first frames and before switching on, so that it is the still pose both the
    // swing and the return are measured from.
    const Vector3 rest = hilti->restPosition();
    Switch(hilti, true);
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        float y = hilti->bit()->localPosition().y;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
    }
    // The bit swings 4 mm to either side of rest. The 1 mm tolerance allows for frames that do not
    // land exactly on the peak.
    EXPECT_NEAR(highest - rest.y, 0.004f, 0.001f);
    EXPECT_NEAR(rest.y - lowest, 0.004f, 0.001f);
    Switch(hilti, false);
    // Exact equality: switching off puts the bit back at rest instead of leaving it wherever the
    // swing had got to, so repeated use cannot make it drift.
    EXPECT_EQ(hilti->bit()->localPosition(), rest);
    Frames(10);
    EXPECT_EQ(hilti->bit()->localPosition(), rest);

    // Debris: one rock per half second of hammering, the first after more than 0.5 s.
    Switch(hilti, true);
    Touch(hilti, true);
    // The hammer and the rock are in both counts, so the difference is the debris alone.
    int before = static_cast<int>(FindObjectsOfType<Rigidbody>().size());
    // 31 frames are about 0.517 s: past the first half second, far from the second. The rock,
    // which needs 201 frames, cannot break and add bodies of its own.
    Frames(31);
    int after = static_cast<int>(FindObjectsOfType<Rigidbody>().size());
    EXPECT_EQ(after - before, 1);
    EXPECT_FALSE(rock->IsShattered());
}

TEST_F(HiltiRocks, ProbesStopTheBitOnGroundRocksAndVehiclesBelowButLetItSwingIntoRocks) {
    Hilti* hilti = Hammer({0, 3, 0});
    Frames(2);
    const Vector3 bit = hilti->bit()->position();  // a 0.2 m box: each probe reaches its face, so blocks overlapping a face stop it
    struct Case {
        const char* name;
        const char* layer;
        Vector3 offset;
        bool up, down, right, left;
    };
    // Each block is 0.1 m wide and set 0.12 m from the bit's centre, so it spans 0.07 to 0.17 m
    // and overlaps the face at 0.1 m by 3 cm. Rocks block downwards but not sideways, while
    // vehicles block sideways and upwards as well.
    const Case cases[] = {
        {"nothing near", "Terrain", {0, -5, 0}, true, true, true, true},
        {"ground just below", "Terrain", {0, -0.12f, 0}, true, false, true, true},
        {"a rock just below: the bit rests on it", "Rock", {0, -0.12f, 0}, true, false, true, true},
        {"a rock just to the right: the bit may swing in", "Rock", {0.12f, 0, 0}, true, true, true, true},
        {"a vehicle to the left", "Vehicle", {-0.12f, 0, 0}, true, true, true, false},
        {"a vehicle above", "Vehicle", {0, 0.12f, 0}, false, true, true, true},
        {"a default object below never blocks", "Default", {0, -0.12f, 0}, true, true, true, true},
    };
    for (const Case& c : cases) {
        GameObject* block = GameObject::Create("Block");
        block->SetLayer(Layers::NameToLayer(c.layer));
        block->transform()->SetPosition(bit + c.offset);
        block->AddComponent<BoxCollider>()->size = {0.1f, 0.1f, 0.1f};
        // No tick runs in this loop, so the new block's position must be passed to the physics by
        // hand before the probes are asked.
        Physics::SyncTransforms();
        EXPECT_EQ(hilti->CanMoveYUp(), c.up) << c.name;
        EXPECT_EQ(hilti->CanMoveYDown(), c.down) << c.name;
        EXPECT_EQ(hilti->CanMoveXRight(), c.right) << c.name;
        EXPECT_EQ(hilti->CanMoveXLeft(), c.left) << c.name;
        // Destroyed at once because, with no tick in between, a deferred destroy would leave this
        // block in the way of the next case.
        World::Current().DestroyImmediate(block);
    }
}

}  // namespace
