#include <cmath>
#include <memory>
#include <vector>

#include "ConcreteFixture.h"
#include "engine/core/Transform.h"
#include "engine/fluid/FluidEmitter.h"
#include "engine/fluid/FluidSolver.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/tools/Concrate.h"

using namespace eng;
using namespace concrete_test;

namespace {

// Owns the switch sequences, as the input driver and the sequencer do: the
// pourer stops only the sequences it started itself.
struct Driver : Behaviour {};

// A pourer as the digger carries it: ModelHolder / model (mesh renderer) /
// chute (skinned, three shapes), an emitter below, a solver in the scene.
struct Pourer : WorldTest {
    FluidSolver* solver = GameObject::Create("Fluid")->AddComponent<FluidSolver>();
    GameObject* root = GameObject::Create("Concrate");
    SkinnedMeshRenderer* chute = nullptr;
    FluidEmitter* emitter = nullptr;
    Concrate* tool = nullptr;
    Driver* driver = GameObject::Create("Driver")->AddComponent<Driver>();

    Pourer() {
        root->SetActive(false);
        root->transform()->SetPosition({0, 3, 0});
        GameObject* holder = Child(root, "ModelHolder");
        GameObject* model = Child(holder, "Model");
        model->AddComponent<MeshFilter>();
        model->AddComponent<MeshRenderer>();
        GameObject* chuteObject = Child(model, "Chute");
        chute = chuteObject->AddComponent<SkinnedMeshRenderer>();
        auto mesh = std::make_shared<Mesh>();
        mesh->SetVertices({{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0, 0.5f, 0.5f}});
        mesh->SetTriangles({0, 1, 2});
        for (int s = 0; s < 3; ++s) mesh->AddBlendShape({"Pulse" + std::to_string(s), {{0, 0.1f, 0}, {0, 0.1f, 0}, {0, 0.1f, 0}}, {}});
        chute->SetSharedMesh(mesh);
        GameObject* nozzle = Child(root, "Nozzle", {0, -0.6f, 0});
        nozzle->transform()->SetForward(Vector3::down());
        emitter = nozzle->AddComponent<FluidEmitter>();
        emitter->speed = 2.0f;
        tool = root->AddComponent<Concrate>();
        root->SetActive(true);
    }
    float W(int s) const { return chute->GetBlendShapeWeight(s); }
};

TEST_F(Pourer, EmitsNothingBeforeTheFirstSwitchThenAtItsDesignedSpeed) {
    EXPECT_EQ(emitter->speed, 0.0f);
    EXPECT_EQ(tool->designedSpeed(), 2.0f);
    Frames(50);
    EXPECT_EQ(solver->simulation().count(), 0);
    EXPECT_FALSE(tool->IsActive());

    int done = 0;
    driver->StartSequence(tool->SetActionCoroutine(true, [&] { ++done; }));
    EXPECT_EQ(emitter->speed, 2.0f);
    EXPECT_TRUE(tool->animationRunning());
    EXPECT_EQ(done, 0) << "completion waits a frame";
    Frames(1);
    EXPECT_EQ(done, 1);
    Frames(24);
    EXPECT_GT(solver->simulation().count(), 20);
    EXPECT_FALSE(tool->IsActive()) << "pouring is not the tool's active state";
}

TEST_F(Pourer, ThePulseRaisesShapeZeroWithinAStepThenCyclesEveryThreeSteps) {
    driver->StartSequence(tool->SetActionCoroutine(true, {}));
    std::vector<float> w0, w1;
    for (int f = 0; f < 120; ++f) {  // 2.4 s at 0.02 s frames
        Frames(1);
        w0.push_back(W(0));
        w1.push_back(W(1));
    }
    // Within the first 0.3 s shape 0 is about full; with no final snap it ends a frame short of 100.
    float firstPeak = *std::max_element(w0.begin(), w0.begin() + 15);
    EXPECT_GT(firstPeak, 90.0f);
    EXPECT_LE(firstPeak, 100.0f);
    // Halfway through the next step shape 0 falls while shape 1 rises.
    EXPECT_NEAR(w0[22], 100.0f - w1[22], 8.0f);
    EXPECT_GT(w1[22], 30.0f);
    EXPECT_LT(w1[22], 70.0f);
    // Shape 0 peaks again about 0.9 s after each peak: three steps, each a frame
    // longer than 0.3 s when the frame time divides it (the step runs while elapsed <= d).
    std::vector<int> peaks;
    for (int f = 1; f + 1 < static_cast<int>(w0.size()); ++f)
        if (w0[f] > 85.0f && w0[f] >= w0[f - 1] && w0[f] > w0[f + 1]) peaks.push_back(f);
    ASSERT_GE(peaks.size(), 2u);
    for (size_t i = 1; i < peaks.size(); ++i) {
            float period = (peaks[i] - peaks[i - 1]) * 0.02f;
            EXPECT_GE(period, 0.9f - 1e-4f);
            EXPECT_LE(period, 0.9f + 3 * 0.02f + 1e-4f);
        }
}

TEST_F(Pourer, SwitchingOffMidStepFlattensEveryShapeAndStopsThePulse) {
    for (int twice : {1, 2}) {  // switched on twice, two pulses run; one switch off stops both
        for (int k = 0; k < twice; ++k) driver->StartSequence(tool->SetActionCoroutine(true, {}));
        Frames(27);  // inside the second step: shapes 0 and 1 both part raised
        ASSERT_GT(W(0) + W(1), 50.0f);
        int done = 0;
        driver->StartSequence(tool->SetActionCoroutine(false, [&] { ++done; }));
        EXPECT_EQ(emitter->speed, 0.0f);
        EXPECT_FALSE(tool->animationRunning());
        for (int f = 0; f < 30; ++f) {
            Frames(1);
            for (int s = 0; s < 3; ++s) ASSERT_EQ(W(s), 0.0f) << "shape " << s << " frame " << f;
        }
        EXPECT_EQ(done, 1);
        EXPECT_EQ(tool->runningSequences(), 0) << twice;
    }
}

struct ProbeCase {
    const char* name;
    Vector3 blocker;
    const char* layer;
    bool up, down, right, left;
};

TEST_F(Pourer, MovesAreRefusedByTerrainRockAndVehiclesAlongTheChuteBox) {
    // The chute's box is a unit cube around (0, 3, 0); each ray reaches just to its face.
    const ProbeCase cases[] = {
        {"ground under it", {0, 2.6f, 0}, "Terrain", true, false, true, true},
        {"rock above", {0, 3.6f, 0}, "Rock", false, true, true, true},
        {"truck to the right", {0.6f, 3, 0}, "Vehicle", true, true, false, true},
        {"truck to the left", {-0.6f, 3, 0}, "Vehicle", true, true, true, false},
        {"other layer under it", {0, 2.6f, 0}, "Default", true, true, true, true},
        {"ground out of reach", {0, 2.2f, 0}, "Terrain", true, true, true, true},
    };
    for (const ProbeCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* b = GameObject::Create("Blocker");
        b->SetLayer(Layers::NameToLayer(c.layer));
        b->transform()->SetPosition(c.blocker);
        b->AddComponent<BoxCollider>()->size = {0.4f, 0.4f, 0.4f};
        Frames(1);
        EXPECT_EQ(tool->CanMoveYUp(), c.up);
        EXPECT_EQ(tool->CanMoveYDown(), c.down);
        EXPECT_EQ(tool->CanMoveXRight(), c.right);
        EXPECT_EQ(tool->CanMoveXLeft(), c.left);
        Destroy(b);
        Frames(1);
    }
}

}  // namespace
