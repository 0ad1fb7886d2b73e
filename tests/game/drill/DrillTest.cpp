/*
 * Builds a drill from plain objects and checks its spin, its switching, the rocks it throws up and
 * what blocks its sideways movement. The rig wires everything while the tool is inactive,
 * activates it and runs one frame. Tests then switch the drill through its coroutine and either
 * tick frames or raise the deformer's event by hand to stand for digging. Switching takes effect
 * inside the call, so several checks follow it without a frame between.
 */
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/data/ComponentInfo.h"
#include "engine/data/Content.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/fx/ObjectPoolingManager.h"
#include "game/terrain/Deformer.h"
#include "game/tools/Drill.h"
#include "tests/support/ComponentFields.h"

using namespace eng;

namespace {

using test::FieldOf;

GameObject* Child(GameObject* parent, const char* name) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    return go;
}

// A drill as the digger prefab lays it out: ModelHolder / model / bit, the
// two effects and a deformer below the tool.
struct DrillRig {
    World world;
    GameObject* tool = GameObject::Create("Drill");
    Drill* drill = nullptr;
    Deformer* deformer = nullptr;
    GameObject* bit = nullptr;

    explicit DrillRig(std::vector<Template> rocks = {}) {
        Content::SetRoot(std::string(EXCAVATOR_SOURCE_DIR) + "/content");
        // The tool stays inactive until its children, the deformer and the rock templates are in
        // place, so the drill does not come alive half wired. Anything added to this layout
        // belongs before the activation below.
        tool->SetActive(false);
        GameObject* holder = Child(tool, "ModelHolder");
        GameObject* model = Child(holder, "Model");
        bit = Child(model, "Bit");
        bit->AddComponent<MeshFilter>()->primitive = PrimitiveType::Box;
        bit->AddComponent<MeshRenderer>();
        Child(tool, "DustRot")->AddComponent<ParticleSystem>();
        Child(tool, "DustDirt")->AddComponent<ParticleSystem>();
        deformer = Child(tool, "Tip")->AddComponent<Deformer>();
        drill = tool->AddComponent<Drill>();
        FieldOf<std::vector<Template>>(drill, "Drill", "rockTemplates") = rocks;
        tool->SetActive(true);
        Frame();
    }
    void Frame(float dt = 0.02f) { world.Tick(dt); }
    // Runs the coroutine as far as its first wait before returning, which is why spin speed and
    // permissions can be checked straight after. The completion callback is left empty.
    void Switch(bool on) { drill->StartSequence(drill->SetActionCoroutine(on, {})); }
};

TEST(DrillSpin, StartsAtThreeHundredAndSettlesAtOneFifty) {
    DrillRig rig;
    rig.Switch(true);
    EXPECT_FLOAT_EQ(rig.drill->spinSpeed(), 300);
    // 150 frames of 0.025 s take 20 x 3.75 = 75 off the starting 300, leaving 225.
    for (int i = 0; i < 150; ++i) rig.Frame(0.025f);  // 3.75 s at 20 deg/s^2
    EXPECT_NEAR(rig.drill->spinSpeed(), 225, 0.5);
    // Another 4 s brings the total to 7.75 s. The speed reaches 150 after 150 / 20 = 7.5 s and
    // must hold there instead of falling further.
    for (int i = 0; i < 160; ++i) rig.Frame(0.025f);  // past 7.5 s
    EXPECT_NEAR(rig.drill->spinSpeed(), 150, 1e-3);
    rig.Switch(true);  // already on: no reset to 300
    EXPECT_NEAR(rig.drill->spinSpeed(), 150, 1e-3);
}

TEST(DrillSpin, SwitchedOffItKeepsTurningAndSlowsByFrameTime) {
    DrillRig rig;
    rig.Switch(true);
    rig.Switch(false);
    float before = rig.drill->spinSpeed();
    rig.Frame(0.1f);
    // While off, a frame takes away a share of the speed equal to its length in seconds: a 0.1 s
    // frame turns 300 into 270.
    EXPECT_NEAR(rig.drill->spinSpeed(), before * 0.9f, 1e-3);
    Quaternion q = rig.bit->transform()->localRotation();
    rig.Frame(0.1f);
    // At roughly 250 degrees per second a 0.1 s frame turns the bit by about 25 degrees, so the
    // bound of 1 only separates turning from standing still.
    EXPECT_GT(Quaternion::Angle(q, rig.bit->transform()->localRotation()), 1.0f);
}

TEST(DrillSwitch, LogsStateAndGatesTheDeformer) {
    DrillRig rig;
    EXPECT_FALSE(rig.deformer->IsActive);  // the first frame switched it off
    LogCapture log;
    bool done = false;
    rig.drill->StartSequence(rig.drill->SetActionCoroutine(true, [&] { done = true; }));
    EXPECT_TRUE(log.Contains("Drill True"));
    EXPECT_TRUE(rig.deformer->IsActive);
    EXPECT_FALSE(done);  // the callback waits a frame
    rig.Frame();
    EXPECT_TRUE(done);
    EXPECT_TRUE(rig.tool->transform()->Find("DustRot")->gameObject()->activeSelf());
    rig.Switch(false);
    EXPECT_TRUE(log.Contains("Drill False"));
    EXPECT_FALSE(rig.tool->transform()->Find("DustRot")->gameObject()->activeSelf());
}

TEST(DrillDebris, OneRockPerHalfSecondOfDiggingAtOneAndAHalfTimesSize) {
    DrillRig rig({Template("prefabs/debrisRock1.json")});
    auto& pools = ObjectPoolingManager::Instance();
    // The pool is found through the template it was made from. An empty name means there is no
    // pool, and every count below would be meaningless, so the test stops there.
    std::string pool = pools.PoolNameOf(Template("prefabs/debrisRock1.json"));
    ASSERT_FALSE(pool.empty());
    // Counts only active rocks, because a pool also holds inactive ones waiting for use, and a
    // slot may give null.
    auto live = [&] {
        int n = 0;
        for (int i = 0; i < pools.GetObjectCount(pool); ++i) {
            GameObject* r = pools.GetObjectWithIndex(pool, i);
            n += r && r->activeSelf();
        }
        return n;
    };
    EXPECT_EQ(live(), 0);
    // 0.4 s of digging, a pause, then 0.2 s more: the pause keeps the time.
    for (int i = 0; i < 20; ++i) {
        // The event follows the frame, so each raise stands for one 0.02 s frame of digging.
        // Twenty of them make 0.4 s, short of the half second that a rock takes.
        rig.Frame(0.02f);
        rig.deformer->OnDeform.Raise();
    }
    EXPECT_EQ(live(), 0);
    // These ten frames pass without the event, so they are the pause.
    for (int i = 0; i < 10; ++i) rig.Frame(0.02f);
    // Ten more raises bring the digging time to 0.6 s. The half second is crossed once, and the
    // 0.1 s left over is too little for a second rock.
    for (int i = 0; i < 10; ++i) {
        rig.Frame(0.02f);
        rig.deformer->OnDeform.Raise();
    }
    ASSERT_EQ(live(), 1);
    // Taken from the template's own scale, so the check still holds when the content file changes
    // its size.
    Vector3 expected = pools.GetTemplate(pool)->transform()->localScale() * 1.5f;
    for (int i = 0; i < pools.GetObjectCount(pool); ++i) {
        GameObject* r = pools.GetObjectWithIndex(pool, i);
        if (r && r->activeSelf()) {
            EXPECT_NEAR(r->transform()->localScale().x, expected.x, 1e-5);
            EXPECT_NEAR(r->transform()->localScale().y, expected.y, 1e-5);
        }
    }
}

TEST(DrillPermissions, IdleDrillIsStoppedByRocksSpinningDrillIsNot) {
    DrillRig rig;
    GameObject* rock = GameObject::Create("rock");
    rock->SetLayer(Layers::NameToLayer("Rock"));
    rock->AddComponent<BoxCollider>();
    // With unit boxes the rock spans x from 0.4 to 1.4 and overlaps the bit, whose right face is
    // at 0.5, by 0.1. The left side stays clear.
    rock->transform()->SetPosition({0.9f, 0, 0});  // pressed against the unit bit's right face
    // No frame runs between placing the rock and asking, so the new position has to be handed to
    // physics explicitly.
    Physics::SyncTransforms();
    EXPECT_FALSE(rig.drill->CanMoveXRight());
    EXPECT_TRUE(rig.drill->CanMoveXLeft());
    rig.Switch(true);
    EXPECT_TRUE(rig.drill->CanMoveXRight());
    // The same box on another layer blocks even a spinning drill: spinning lifts the block for
    // rocks, not for every obstacle.
    rock->SetLayer(Layers::NameToLayer("Vehicle"));
    Physics::SyncTransforms();
    EXPECT_FALSE(rig.drill->CanMoveXRight());
}

}  // namespace
