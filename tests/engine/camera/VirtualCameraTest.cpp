/*
 * Ticks a world in fixed steps and checks which virtual camera drives the main camera and how the
 * view travels from one to another. CameraRig sets up the objects; a test then changes a priority,
 * an enabled flag or a blend override, runs frames, and reads the main camera's pose and the state
 * of the VirtualCameraSystem. Frame counts matter throughout, because a switch, its blend and a
 * shake are all measured in ticks. The envelope test is the exception: it evaluates a
 * CameraImpulse by itself, without a world.
 */
#include <gtest/gtest.h>

#include "engine/camera/CameraBlendOverride.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/camera/VirtualCameraSystem.h"
#include "engine/core/World.h"

using namespace eng;

namespace {

// At this step the default two-second blend takes 20 frames, and 10 frames land on its midpoint.
constexpr float kDt = 0.1f;

// A main camera and two views: "Overview" up and back looking down, "Close" low and near.
class CameraRig : public testing::Test {
protected:
    // The priorities 13 and 10 make the overview win at first, and close is created second, which
    // the tie test relies on.
    void SetUp() override {
        main = GameObject::Create("Main Camera");
        main->SetTag("MainCamera");
        overview = MakeCamera("Overview", {0, 10, -10}, Quaternion::Euler(45, 0, 0), 13);
        close = MakeCamera("Close", {2, 2, 0}, Quaternion::Euler(10, 90, 0), 10);
    }

    VirtualCamera* MakeCamera(const char* name, Vector3 p, Quaternion r, int priority) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPositionAndRotation(p, r);
        auto* cam = go->AddComponent<VirtualCamera>();
        cam->SetPriority(priority);
        return cam;
    }

    // Pose and system state are read after this returns, so a change made by a test needs at least
    // one frame to show.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(kDt);
    }
    Vector3 Position() const { return main->transform()->position(); }
    Quaternion Rotation() const { return main->transform()->rotation(); }
    VirtualCameraSystem& System() { return world.GetSystem<VirtualCameraSystem>(); }

    // Built before SetUp runs, so the objects created there have a world to live in. The pointers
    // below are borrowed, and a test that destroys an object must not use its pointer after the
    // next frame.
    World world;
    GameObject* main = nullptr;
    VirtualCamera* overview = nullptr;
    VirtualCamera* close = nullptr;
};

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(CameraRig, FirstFrameCutsToHighestPriority) {
    Frames(1);
    EXPECT_TRUE(overview->IsLive());
    EXPECT_FALSE(close->IsLive());
    // Nothing was live before this frame, so there is no pose to blend from.
    EXPECT_FALSE(System().isBlending());
    ExpectNear(Position(), {0, 10, -10});
    EXPECT_LT(Quaternion::Angle(Rotation(), Quaternion::Euler(45, 0, 0)), 0.01f);
}

TEST_F(CameraRig, PriorityChangeBlendsWithEaseInOutOverTwoSeconds) {
    Frames(1);
    close->SetPriority(13);
    overview->SetPriority(10);
    // The blend clock stands at zero in this frame, so the frame counts below measure elapsed time
    // from here.
    Frames(1);  // the switch frame still shows the old pose
    EXPECT_TRUE(close->IsLive());
    ExpectNear(Position(), {0, 10, -10});

    // Ease in-out: slow start (a quarter of the time covers far less than a quarter of the way),
    // half way at half time, slow end.
    Frames(5);  // 0.5 s
    Vector3 quarter = Position();
    // Height runs from 10 down to 2. At a quarter of the time the smooth curve gives 3 * 0.25^2 -
    // 2 * 0.25^3 = 0.15625, so y is 8.75 and the share is -1.25 / -8.
    float quarterShare = (quarter.y - 10.0f) / (2.0f - 10.0f);
    EXPECT_NEAR(quarterShare, 0.15625f, 1e-3f);
    Frames(5);  // 1.0 s
    ExpectNear(Position(), {1, 6, -5}, 1e-3f);
    EXPECT_TRUE(System().isBlending());
    Frames(10);  // 2.0 s
    EXPECT_FALSE(System().isBlending());
    ExpectNear(Position(), {2, 2, 0});
    EXPECT_LT(Quaternion::Angle(Rotation(), Quaternion::Euler(10, 90, 0)), 0.01f);
}

TEST_F(CameraRig, LiveCameraFollowsItsTargetWhileLive) {
    Frames(1);
    // The live camera stays the same, so its new position is taken over at once and no blend
    // starts.
    overview->transform()->SetPosition({5, 5, 5});
    Frames(1);
    ExpectNear(Position(), {5, 5, 5});
}

TEST_F(CameraRig, TieGoesToTheCameraEnabledLast) {
    close->SetPriority(13);
    Frames(1);
    EXPECT_TRUE(close->IsLive());  // made after the overview
    // Switching it off and on makes the overview the most recently enabled one, which reverses the
    // tie at priority 13.
    overview->SetEnabled(false);
    overview->SetEnabled(true);
    Frames(1);
    EXPECT_TRUE(overview->IsLive());
}

TEST_F(CameraRig, DisablingTheLiveCameraHandsOverToTheNext) {
    Frames(1);
    overview->gameObject()->SetActive(false);
    Frames(1);
    EXPECT_TRUE(close->IsLive());
    EXPECT_TRUE(System().isBlending());
}

TEST_F(CameraRig, DestroyedLiveCameraDoesNotBreakTheView) {
    Frames(1);
    Destroy(overview->gameObject());
    // The first frame still has the overview and removes it at its end; the second finds it gone
    // and switches to close.
    Frames(2);  // destruction happens at the end of the frame
    EXPECT_TRUE(close->IsLive());
    // More than the 20 frames of the default blend, so the view has arrived even though its
    // starting camera no longer exists.
    Frames(25);
    ExpectNear(Position(), {2, 2, 0});
}

// The names are those of the cameras' game objects, and "*" stands for any camera.
struct PairBlend {
    const char* from;
    const char* to;
    CameraBlend blend;
};

struct OverrideCase {
    const char* name;
    std::vector<PairBlend> overrides;
    // Compared only when cut is false; a cut has no running blend whose time could be read.
    float expectedTime;
    bool cut;
};

class BlendOverrides : public CameraRig, public testing::WithParamInterface<OverrideCase> {};

TEST_P(BlendOverrides, PicksTheMostSpecificBlend) {
    // The brain and the overrides sit on the main camera's object, not on the virtual cameras.
    main->AddComponent<CameraBrain>();
    for (const auto& o : GetParam().overrides) {
        auto* c = main->AddComponent<CameraBlendOverride>();
        c->from = o.from;
        c->to = o.to;
        c->style = o.blend.style;
        c->time = o.blend.time;
    }
    Frames(1);
    // Raising close from 10 to 20 passes the overview's 13, so each case tests the direction from
    // Overview to Close.
    close->SetPriority(20);
    Frames(1);
    EXPECT_EQ(System().isBlending(), !GetParam().cut);
    if (GetParam().cut) {
        // A cut shows the new pose in the switch frame itself, where a blend would still show the
        // old one.
        ExpectNear(Position(), {2, 2, 0});
    } else {
        EXPECT_FLOAT_EQ(System().activeBlend().time, GetParam().expectedTime);
    }
}

const CameraBlend kLinear1{CameraBlendStyle::Linear, 1.0f};
const CameraBlend kLinear3{CameraBlendStyle::Linear, 3.0f};
const CameraBlend kCut{CameraBlendStyle::Cut, 0.0f};

// The wildcard is listed before the exact pair in ExactBeatsWildcard, so taking the first match
// would give 3 seconds and fail. ZeroTimeCuts shows that a zero time cuts even with an easing
// style.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlendOverrides,
    testing::Values(OverrideCase{"NoOverrideUsesDefault", {}, 2.0f, false},
                    OverrideCase{"ExactPair", {{"Overview", "Close", kLinear1}}, 1.0f, false},
                    OverrideCase{"OtherDirectionIgnored", {{"Close", "Overview", kLinear1}}, 2.0f, false},
                    OverrideCase{"FromAny", {{"*", "Close", kLinear3}}, 3.0f, false},
                    OverrideCase{"ExactBeatsWildcard", {{"*", "Close", kLinear3}, {"Overview", "Close", kLinear1}}, 1.0f, false},
                    OverrideCase{"CutOverride", {{"Overview", "*", kCut}}, 0.0f, true},
                    OverrideCase{"ZeroTimeCuts", {{"Overview", "Close", {CameraBlendStyle::EaseInOut, 0.0f}}}, 0.0f, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraRig, InterruptedBlendStartsFromTheCurrentView) {
    Frames(1);
    close->SetPriority(20);
    // One switch frame plus ten frames of 0.1 s reach 1.0 s of the two-second blend.
    Frames(11);  // half way: (1, 6, -5)
    close->SetPriority(0);
    Frames(1);
    EXPECT_TRUE(overview->IsLive());
    ExpectNear(Position(), {1, 6, -5}, 1e-3f);  // no jump back to either end
    // Half of a fresh two-second blend from (1, 6, -5) back to (0, 10, -10) gives (0.5, 8, -7.5).
    Frames(10);
    ExpectNear(Position(), {0.5f, 8, -7.5f}, 1e-3f);
}

TEST_F(CameraRig, ImpulseShakesAlongItsVelocityThenSettles) {
    // The source sits on the camera that is not live, yet the shake must reach the main view.
    auto* source = close->gameObject()->AddComponent<ImpulseSource>();
    source->amplitude = 0.5f;
    source->frequency = 2.5f;  // a quarter wave every 0.1 s frame
    source->duration = 0.2f;
    source->decay = 0.4f;
    Frames(1);
    source->GenerateImpulse({0, -1, 0});
    Frames(1);  // 0.1 s after firing: crest of the wave
    Vector3 offset = Position() - Vector3(0, 10, -10);
    EXPECT_NEAR(offset.x, 0, 1e-5f);
    EXPECT_NEAR(offset.z, 0, 1e-5f);
    EXPECT_NEAR(offset.y, -0.5f, 1e-4f);
    EXPECT_EQ(System().activeImpulseCount(), 1);
    // Seven frames have passed since firing, 0.7 s, which is beyond the 0.2 s hold plus the 0.4 s
    // decay, so the impulse is dropped.
    Frames(6);
    ExpectNear(Position(), {0, 10, -10});
    EXPECT_EQ(System().activeImpulseCount(), 0);
    Frames(3);
    ExpectNear(Position(), {0, 10, -10});  // no drift once settled
}

TEST(CameraImpulseShape, EnvelopeHoldsThenFadesToZero) {
    CameraImpulse i;
    i.velocity = {1, 0, 0};
    i.amplitude = 1;
    // The wave is sin(2 * PI * 0.25 * t), which peaks at exactly 1 when t is 1, while the envelope
    // still holds full strength.
    i.frequency = 0.25f;  // quarter wave at 1 s
    i.duration = 1;
    i.decay = 2;
    EXPECT_NEAR(i.Displacement(1.0f).x, 1.0f, 1e-5f);
    EXPECT_NEAR(i.Displacement(2.0f).x, std::sin(eng::Mathf::PI * 0.5f * 2.0f) * 0.5f, 1e-5f);  // half faded
    // Duration plus decay is 3 s; from there on the result is exactly zero, as it is for times
    // before the start.
    EXPECT_EQ(i.Displacement(3.0f), Vector3::zero());
    EXPECT_TRUE(i.Finished(3.0f));
    EXPECT_EQ(i.Displacement(-0.1f), Vector3::zero());
}

TEST(CameraImpulseShape, ImpulseWithoutMainCameraFadesQuietly) {
    World world;
    auto* source = GameObject::Create("src")->AddComponent<ImpulseSource>();
    source->GenerateImpulse();
    // Impulses must age and be removed even when there is no main camera to move, or they would
    // pile up.
    for (int i = 0; i < 20; ++i) world.Tick(kDt);
    EXPECT_EQ(world.GetSystem<VirtualCameraSystem>().activeImpulseCount(), 0);
}

TEST_F(CameraRig, ViewWithNoEnabledCameraStaysPut) {
    Frames(1);
    overview->SetEnabled(false);
    close->SetEnabled(false);
    Frames(3);
    // With no candidate left there is no live camera, and the main camera keeps the last pose it
    // was given.
    EXPECT_EQ(System().liveCamera(), nullptr);
    ExpectNear(Position(), {0, 10, -10});
}

}  // namespace
