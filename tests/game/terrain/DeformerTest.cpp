/*
 * Runs the ground-cutting tool over flat terrain and checks when it starts, stamps, shakes, pulses
 * and stops. The fixture places the tool above the ground at a chosen height and leaves it
 * inactive, so a test can adjust it before Enable runs the first frame. From then on the tool
 * casts its ray as frames pass, and the tests compare the recorded events, the ground height, the
 * camera impulses and the haptic pulses. The haptics service is replaced by a recorder that writes
 * into the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/ImpulseSource.h"
#include "engine/camera/VirtualCameraSystem.h"
#include "engine/core/Layers.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Light.h"
#include "engine/services/Services.h"
#include "game/feedback/HapticManager.h"
#include "game/terrain/Deformer.h"
#include "game/terrain/SC_TerrainEditor.h"
#include "game/terrain/TexturePaint.h"
#include "tests/game/terrain/BrushImages.h"
#include "tests/game/terrain/TerrainScene.h"

using namespace eng;
using Corvane::Games::Managers::HapticManager;

namespace {

// Counts pulses by kind.
class CountingHaptics : public IHaptics {
public:
    // Writes to a list owned by the fixture, because the service container takes ownership of this
    // object while the test still needs to read the pulses. The list must outlive the recorder.
    explicit CountingHaptics(std::vector<HapticKind>* log) : log_(log) {}
    void InitializeEngine() override {}
    void ReleaseEngine() override {}
    void Play(HapticKind kind, const HapticOptions&) override { log_->push_back(kind); }
    int pulseCount() const override { return static_cast<int>(log_->size()); }
    int pulseCount(HapticKind kind) const override {
        int n = 0;
        for (HapticKind k : *log_) n += k == kind;
        return n;
    }

private:
    std::vector<HapticKind>* log_;
};

/// A drill's digger 0.5 m above flat ground at y = 4 (the middle of the 64 × 64 m terrain).
class DeformerTest : public testing::Test {
protected:
    static constexpr float kGroundY = 4.0f;

    void SetUp() override {
        // Comes first, as a reset after the next line would throw the recorder away again.
        Services::Reset();
        Services::SetHaptics(std::make_unique<CountingHaptics>(&pulses));
        Layers::ResetDefaults();
        int terrainLayer = Layers::NameToLayer("Terrain");
        // The tool's ray is filtered by layer, so the ground needs both this layer and a collider
        // before it can be hit.
        scene.terrainObject->SetLayer(terrainLayer);
        scene.terrainObject->AddComponent<TerrainCollider>();
        GameObject::Create("HapticManager")->AddComponent<HapticManager>();
        GameObject::Create("CameraShake")->AddComponent<ImpulseSource>();

        tool = GameObject::Create("Digger");
        // Adding the components while inactive keeps the tool from running before its brush, layer
        // mask and listeners are in place.
        tool->SetActive(false);
        tool->AddComponent<TexturePaint>();
        editor = tool->AddComponent<SC_TerrainEditor>();
        editor->deformTexture = test::BrushImages::SolidImage(40, 40);  // a 4 × 4 brush
        deformer = tool->AddComponent<Deformer>();
        // The mask has one bit per layer: layer 8, for example, would give 1 << 8 = 256.
        deformer->layermask = 1 << terrainLayer;
        deformer->OnDeformStart.Add([this] { Note("start"); });
        deformer->OnDeform.Add([this] { Note("deform"); });
        deformer->OnDeformStop.Add([this] { Note("stop"); });
        At(0.5f);
    }
    // Drops the recorder while the list it points to still exists; the fixture's members are
    // destroyed after this.
    void TearDown() override { Services::Reset(); }

    // With the default height this frame already makes contact, so it accounts for one start, one
    // deform and one impulse in the totals that the tests expect.
    void Enable() {
        tool->SetActive(true);
        scene.Frames(1);  // first frame: lookups and the marker; the first ray too
    }
    void At(float heightAboveGround) { tool->transform()->SetPosition({32.3f, kGroundY + heightAboveGround, 31.7f}); }
    void Note(const std::string& what) { events.push_back(what); }
    int Impulses() { return scene.world.GetSystem<VirtualCameraSystem>().activeImpulseCount(); }
    // The casts cut the tool's position down to sample (32, 31), which lies under the 4 × 4 brush.
    float GroundUnderTool() const {
        return scene.data->GetNormalizedHeight(static_cast<int>(32.3f), static_cast<int>(31.7f));
    }
    int Count(const std::string& what) const { return static_cast<int>(std::count(events.begin(), events.end(), what)); }

    // Declared first and so destroyed last; the raw pointers below refer to objects in its world
    // and are not owned here.
    test::TerrainScene scene;
    std::vector<HapticKind> pulses;
    std::vector<std::string> events;
    GameObject* tool = nullptr;
    SC_TerrainEditor* editor = nullptr;
    Deformer* deformer = nullptr;
};

TEST_F(DeformerTest, FirstContactRunsItsStepsInOrder) {
    // What each event sees tells the order: contact recorded, then start, stamp, deform, shake, pulse.
    deformer->OnDeformStart.Add([this] {
        EXPECT_NEAR(editor->buildTargPosition().y, kGroundY + 1, 1e-3f) << "FirstContact ran before OnDeformStart";
        EXPECT_FLOAT_EQ(GroundUnderTool(), test::TerrainScene::kGround) << "no stamp yet";
    });
    // By now the ground has to be lower already while no impulse or pulse exists yet, which places
    // the stamp before this event and the feedback after it.
    deformer->OnDeform.Add([this] {
        EXPECT_LT(GroundUnderTool(), test::TerrainScene::kGround) << "the stamp ran before OnDeform";
        EXPECT_EQ(Impulses(), 0);
        EXPECT_TRUE(pulses.empty());
    });
    Enable();
    EXPECT_EQ(events, (std::vector<std::string>{"start", "deform"}));
    EXPECT_TRUE(deformer->onRay1Terrain);
    EXPECT_EQ(Impulses(), 1);
    EXPECT_EQ(pulses, std::vector<HapticKind>{HapticKind::MediumImpact});
}

// The frame in Enable plus nine more make ten stamps, each lowering the normalised height by
// 1/15000, about 0.00067 in total. Events and impulses follow the frames, except that the start is
// raised once and the haptics are throttled.
TEST_F(DeformerTest, EveryFrameInReachStampsAgain) {
    Enable();
    scene.Frames(9);
    EXPECT_EQ(Count("start"), 1);
    EXPECT_EQ(Count("deform"), 10);
    EXPECT_NEAR(GroundUnderTool(), test::TerrainScene::kGround - 10.0f / 15000.0f, 1e-6f) << "no time factor, no floor";
    EXPECT_EQ(Impulses(), 10);
    EXPECT_EQ(pulses.size(), 1u) << "the haptics keep to one pulse a second";
}

// One frame in Enable and 20 more give 21 deforms. Of the five frames out of reach, the first
// raises the stop and the other four must stay silent.
TEST_F(DeformerTest, LeavingContactStopsOnceHoweverLongItLasted) {
    Enable();
    scene.Frames(20);
    At(1.6f);  // beyond the 1.5 m reach
    scene.Frames(5);
    EXPECT_EQ(Count("stop"), 1);
    EXPECT_FALSE(deformer->onRay1Terrain);
    EXPECT_EQ(Count("deform"), 21);
}

// At 1.51 m the ray still finds the ground but the distance is just over the limit. No stop may be
// raised either, since there was no start.
TEST_F(DeformerTest, ToolThatNeverTouchedRaisesNothing) {
    At(1.51f);
    Enable();
    scene.Frames(10);
    EXPECT_TRUE(events.empty());
    EXPECT_FLOAT_EQ(GroundUnderTool(), test::TerrainScene::kGround);
    EXPECT_NEAR(deformer->buildTarget->position().y, kGroundY + 1, 1e-3f) << "the marker follows the hit even out of reach";
}

// A miss is not the same as being out of reach: a hit too far away ends the contact, while no hit
// at all leaves the contact flag and the marker untouched and raises no stop.
TEST_F(DeformerTest, RayThatHitsNothingLeavesEverythingAsItWas) {
    Enable();
    Vector3 marker = deformer->buildTarget->position();
    // Nothing in this scene is put on the Vehicle layer, so the ray finds nothing even with the
    // tool 0.2 m above the ground.
    deformer->layermask = 1 << Layers::NameToLayer("Vehicle");
    At(0.2f);
    events.clear();
    scene.Frames(5);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(deformer->onRay1Terrain) << "no state change";
    EXPECT_EQ(deformer->buildTarget->position(), marker);
}

// Switching the tool off blocks new contact and stamping but does not end a contact already made.
// The trace is one active frame (start, deform), three frames switched off in reach (nothing),
// then two frames at 3 m while still off, which raise a single stop.
TEST_F(DeformerTest, InactiveDiggerInReachDoesNothingButStillStopsOnce) {
    deformer->IsActive = false;
    Enable();
    scene.Frames(5);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(deformer->onRay1Terrain);
    EXPECT_FLOAT_EQ(GroundUnderTool(), test::TerrainScene::kGround);
    EXPECT_TRUE(pulses.empty());

    deformer->IsActive = true;
    scene.Frames(1);
    deformer->IsActive = false;
    scene.Frames(3);
    EXPECT_TRUE(deformer->onRay1Terrain) << "kept while switched off";
    At(3);
    scene.Frames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "deform", "stop"}));
}

// In this mode the stamp has strength -1 and adds 1/15000 to the ground instead of removing it.
// The flag is set before Enable because the marker is made in the first frame, and here it must
// come without its spot light.
TEST_F(DeformerTest, RaisingModeLiftsWithoutLightOrShakeButWithAPulse) {
    deformer->editOneTime = true;
    Enable();
    EXPECT_NEAR(GroundUnderTool(), test::TerrainScene::kGround + 1.0f / 15000.0f, 1e-7f);
    EXPECT_FLOAT_EQ(editor->lastStrength(), -1.0f);
    EXPECT_EQ(Impulses(), 0);
    EXPECT_EQ(pulses, std::vector<HapticKind>{HapticKind::MediumImpact});
    EXPECT_EQ(GameObject::Find("SpotLight"), nullptr);
    EXPECT_NE(GameObject::Find("BuildTarget"), nullptr);
}

TEST_F(DeformerTest, SpotLightHangsUnderTheMarkerPointingDown) {
    Enable();
    GameObject* marker = GameObject::Find("BuildTarget");
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->transform()->parent(), nullptr) << "a root object";
    EXPECT_EQ(deformer->buildTarget.get(), marker->transform());
    Transform* spot = marker->transform()->Find("SpotLight");
    ASSERT_NE(spot, nullptr);
    // The marker sits 1 m above the contact, so an offset of -0.7 puts the light at 4 + 1 - 0.7 =
    // 4.3 m.
    EXPECT_EQ(spot->localPosition(), Vector3(0, -0.7f, 0));
    // Compares by distance with a small tolerance, because a direction that comes out of a
    // rotation carries rounding error.
    EXPECT_NEAR((spot->forward() - Vector3::down()).magnitude(), 0, 1e-5f);
    auto* light = spot->gameObject()->GetComponent<Light>();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->type, LightType::Spot);
    EXPECT_FLOAT_EQ(light->intensity, 3);
    EXPECT_FLOAT_EQ(light->range, 10);
    EXPECT_FLOAT_EQ(light->spotAngle, 140);
    EXPECT_NEAR(spot->position().y, kGroundY + 0.3f, 1e-3f) << "0.3 m above the contact";
}

// The direction is taken afresh from the object's rotation: after the turn back to level it reads
// forward even though that ray hits nothing, and the deform count stays at 1.
TEST_F(DeformerTest, HandForwardCastsAlongTheObjectsForwardAxis) {
    deformer->direcitonType = Deformer::RaycastDirection::HandForward;
    tool->transform()->SetRotation(Quaternion::Euler(90, 0, 0));  // forward points down
    Enable();
    EXPECT_NEAR((deformer->raycastDir - Vector3::down()).magnitude(), 0, 1e-5f);
    EXPECT_EQ(Count("deform"), 1);
    tool->transform()->SetRotation(Quaternion::identity());  // forward is level: the ray misses the ground
    scene.Frames(1);
    EXPECT_EQ(deformer->raycastDir, Vector3::forward());
    EXPECT_EQ(Count("deform"), 1);
}

// Enable's contact frame gives the first impulse and the direct call adds the second. No frame
// runs in between, so the first is still active when they are counted.
TEST_F(DeformerTest, CameraShakeIsOneImpulseOnTheScenesSource) {
    Enable();
    deformer->DoPlayCamShake();
    EXPECT_EQ(Impulses(), 2);
}

}  // namespace
