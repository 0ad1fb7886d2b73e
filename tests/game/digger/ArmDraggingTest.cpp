/*
 * Follows a drag from the mouse to the digger's arm in three stages, each with its own fixture.
 * The Raycaster turns mouse events into start, step and stop calls on the object under the
 * pointer; ArmSelectable turns pixel steps into a bounded angle and reports it as a fraction;
 * WorldObjectDiggerController turns the fractions into link poses and shaft swing. The last two
 * stages are tested by calling Dragging directly, so they need no camera or ray.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/digger/ArmSelectable.h"
#include "game/digger/Raycaster.h"
#include "game/digger/WorldObjectDiggerController.h"
#include "RigFixture.h"

using namespace eng;

namespace {

/// Records what the Raycaster sends to the object it holds.
class Probe : public Behaviour, public IInterectable {
public:
    struct Call {
        char what;  // 's'tart, 'd'rag, 'e'nd
        // A screen position for start and end, but a step in pixels for a drag.
        Vector3 at;
    };
    std::vector<Call> calls;
    void StartHold(Vector3 p) override { calls.push_back({'s', p}); }
    void Dragging(Vector3 d) override { calls.push_back({'d', d}); }
    void StopHold(Vector3 p) override { calls.push_back({'e', p}); }
    std::vector<char> Kinds() const {
        std::vector<char> out;
        for (auto& c : calls) out.push_back(c.what);
        return out;
    }
};

/// A main camera looking along +z at a box with the contract and one without.
struct RaycasterTest : testing::Test {
    // The camera and boxes exist before the Raycaster, and the closing tick lets it run one frame
    // before a test sends input. The world is a member, so it is already there when this body
    // creates objects.
    RaycasterTest() {
        Log::SetQuiet(true);
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        camGo->AddComponent<Camera>();
        probe = Box("Boom", {0, 0, 10})->AddComponent<Probe>();
        // Has a collider, so a ray can hit it, but no IInterectable to send calls to.
        Box("Scenery", {3, 0, 10});
        GameObject::Create("Raycaster")->AddComponent<Raycaster>();
        world.Tick(kDt);
    }
    static GameObject* Box(const char* name, Vector3 at) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>();
        return go;
    }
    // Screen point of a world position with the depth dropped; aiming this way keeps the tests
    // free of fixed pixel numbers.
    static Vector2 ScreenOf(Vector3 p) {
        Vector3 s = Camera::main()->WorldToScreenPoint(p);
        return {s.x, s.y};
    }
    // One event per frame, so each Move makes exactly one step.
    void Send(InputEvent e) {
        world.GetSystem<InputSystem>().Queue(e);
        world.Tick(kDt);
    }
    void Down(Vector2 p) { Send(InputEvent::MouseButton(0, true, p)); }
    void Move(Vector2 p) { Send(InputEvent::MouseMove(p)); }
    void Up(Vector2 p) { Send(InputEvent::MouseButton(0, false, p)); }

    static constexpr float kDt = 0.02f;
    World world;
    Probe* probe = nullptr;
};

TEST_F(RaycasterTest, PressOnAnObjectWithoutTheContractOrOnNothingSendsNothing) {
    // The first point lies on the plain box, the second near the screen's corner, where no box is.
    // The 5 pixel move is short enough to be passed on if a hold had wrongly begun.
    for (Vector2 p : {ScreenOf({3, 0, 10}), Vector2{5, 5}}) {
        Down(p);
        Move(p + Vector2{5, 0});
        Up(p + Vector2{5, 0});
    }
    EXPECT_TRUE(probe->calls.empty());
}

TEST_F(RaycasterTest, FirstStepFromAFarPressIsDroppedLaterStepsArePassedOn) {
    Vector2 at = ScreenOf({0, 0, 10});
    Down(at);
    ASSERT_EQ(probe->Kinds(), std::vector<char>{'s'});
    EXPECT_EQ(probe->calls[0].at, (Vector3{at.x, at.y, 0}));
    world.Tick(kDt);  // held still: measured from the screen's origin, far away
    EXPECT_EQ(probe->Kinds(), std::vector<char>{'s'});
    Move(at + Vector2{4, 3});
    ASSERT_EQ(probe->Kinds(), (std::vector<char>{'s', 'd'}));
    // The step is the difference to the last frame's pointer position, not to the press or the
    // origin.
    EXPECT_EQ(probe->calls[1].at, (Vector3{4, 3, 0}));
    world.Tick(kDt);  // held still now: a zero step is still a step
    EXPECT_EQ(probe->calls.back().at, Vector3{});
}

TEST_F(RaycasterTest, StepsOf32PixelsOrMoreAreNotSent) {
    Vector2 at = ScreenOf({0, 0, 10});
    Down(at);
    // Uses up the first step after the press, which is dropped for its length, so the cases below
    // start from a known pointer position.
    world.Tick(kDt);
    probe->calls.clear();
    struct Case {
        float dx;
        bool sent;
    };
    for (Case c : {Case{31, true}, Case{32, false}, Case{-31, true}, Case{40, false}}) {
        SCOPED_TRACE(c.dx);
        size_t before = probe->calls.size();
        // The position adds up, so each dx is the step from the frame before, not an offset from
        // the press.
        at.x += c.dx;
        Move(at);
        EXPECT_EQ(probe->calls.size(), before + (c.sent ? 1 : 0));
    }
}

TEST_F(RaycasterTest, ReleaseEndsTheHoldWithItsPositionAfterAnyStep) {
    Vector2 at = ScreenOf({0, 0, 10});
    Down(at);
    Move(at + Vector2{200, 0});  // a jump, not passed on
    // The release lies 50 left and 40 up from the last move, about 64 pixels away, so no drag is
    // sent before the end. The end carries the release's own position, +150 and +40, not the
    // earlier +200.
    Up(at + Vector2{150, 40});
    ASSERT_EQ(probe->Kinds(), (std::vector<char>{'s', 'e'}));
    EXPECT_EQ(probe->calls[1].at, (Vector3{at.x + 150, at.y + 40, 0}));
    Move(at);  // the hold is over
    world.Tick(kDt);
    EXPECT_EQ(probe->calls.size(), 2u);
}

struct ArmSelectableTest : testing::Test {
    ArmSelectableTest() {
        Log::SetQuiet(true);
        target = GameObject::Create("Target")->AddComponent<ArmSelectable>();
        // Keeps every reported fraction in order, so tests can look at steps on the way as well as
        // the last one.
        target->OnAngleChanged.Add([this](float v) { reports.push_back(v); });
    }
    void DragBy(float dx, int steps) {
        for (int i = 0; i < steps; ++i) target->Dragging({dx, 0, 0});
    }
    World world;
    ArmSelectable* target = nullptr;
    std::vector<float> reports;
};

TEST_F(ArmSelectableTest, DragTurnsBetweenTheBoundsAndReportsTheFraction) {
    // Dragging left raises the angle by one degree per pixel; 60 pixels would give 60, but the
    // upper bound holds it at 50.
    DragBy(-5, 12);  // 60 pixels left
    EXPECT_NEAR(target->Angle(), 50, 1e-3);
    EXPECT_NEAR(reports.back(), 1, 1e-5);
    EXPECT_NEAR(reports[3], 0.4f, 1e-4);  // 20 of 50 degrees after four steps
    // Counts back from the clamped 50, not from the 60 that was dragged: 50 - 25 = 25, half of the
    // range. If the excess were kept, the fraction would be 0.7.
    DragBy(5, 5);
    EXPECT_NEAR(reports.back(), 0.5f, 1e-4);
    DragBy(5, 20);  // far to the right: stays at the minimum
    EXPECT_NEAR(target->Angle(), 0, 1e-3);
    EXPECT_NEAR(reports.back(), 0, 1e-5);
}

TEST_F(ArmSelectableTest, DraggingRightFromZeroStaysAtZeroAndABoundBelowZeroHolds) {
    DragBy(3, 4);
    EXPECT_NEAR(target->Angle(), 0, 1e-3);
    // A drag that changes nothing still reports, so four steps give four zeros.
    EXPECT_EQ(reports, std::vector<float>(4, 0.0f));
    // An angle of 0 reads back as almost 360 at times; a negative bound must not clamp it to the top.
    target->minimumAngle = -30;
    DragBy(5, 10);
    EXPECT_NEAR(target->Angle(), -30, 1e-3);
    // The fraction is the angle divided by the upper bound of 50, not the place between the two
    // bounds, so it goes negative: -30 / 50 = -0.6.
    EXPECT_NEAR(reports.back(), -30.0f / 50.0f, 1e-5);
    target->multipiler = 2;
    DragBy(-1, 5);
    // Five pixels at two degrees each turn the arm 10 degrees up from -30.
    EXPECT_NEAR(target->Angle(), -20, 1e-3);
}

/// The rig with a target on each link; the links' end poses differ by 40 degrees about x.
struct ArmControllerTest : test::RigFixture {
    // Each link's end poses hang under that link's own parent, so the secondary pair turns along
    // with the primal arm. The controller gets its three targets before the frame that sets the
    // first poses.
    ArmControllerTest() {
        primal->minimumArmTransform = Child(shaftGo->transform(), "PrimalMin", {});
        primal->maximumArmTransform = Child(shaftGo->transform(), "PrimalMax", {});
        primal->maximumArmTransform->SetLocalEulerAngles({-40, 0, 0});
        secondary->minimumArmTransform = Child(primal->transform(), "SecondaryMin", {});
        secondary->maximumArmTransform = Child(primal->transform(), "SecondaryMax", {});
        secondary->maximumArmTransform->SetLocalEulerAngles({40, 0, 0});
        primal->transform()->SetLocalEulerAngles({-10, 0, 0});  // posed away from 0 before the first frame
        primalTarget = Child(primal->transform(), "BoomTarget", {})->gameObject()->AddComponent<ArmSelectable>();
        secondaryTarget = Child(secondary->transform(), "StickTarget", {})->gameObject()->AddComponent<ArmSelectable>();
        mainTarget = Child(shaftGo->transform(), "HouseTarget", {})->gameObject()->AddComponent<ArmSelectable>();
        controller = root->gameObject()->AddComponent<WorldObjectDiggerController>();
        controller->primalArmTarget = primalTarget;
        controller->secondaryArmTarget = secondaryTarget;
        controller->mainArmTarget = mainTarget;
        Frame();
    }
    // Compares world rotations, so a link and its end pose can be measured whatever their parents
    // are doing.
    static float AngleBetween(Transform* a, Transform* b) { return Quaternion::Angle(a->rotation(), b->rotation()); }
    ArmSelectable *primalTarget = nullptr, *secondaryTarget = nullptr, *mainTarget = nullptr;
    WorldObjectDiggerController* controller = nullptr;
};

TEST_F(ArmControllerTest, FirstFramePosesBothLinksAtZero) {
    // The constructor left this link 10 degrees off, so a match here means that the first frame
    // posed it.
    EXPECT_NEAR(AngleBetween(primal->transform(), primal->minimumArmTransform.get()), 0, 0.05);
    EXPECT_NEAR(AngleBetween(secondary->transform(), secondary->minimumArmTransform.get()), 0, 0.05);
}

TEST_F(ArmControllerTest, LinkTargetsPoseTheirLinksAndTheMainTargetSwingsAtItsRate) {
    for (int i = 0; i < 5; ++i) primalTarget->Dragging({-5, 0, 0});  // 25 of 50 degrees: half way
    // Half of the 40 degrees between the end poses is 20.
    EXPECT_NEAR(AngleBetween(primal->transform(), primal->minimumArmTransform.get()), 20, 0.1);
    for (int i = 0; i < 20; ++i) secondaryTarget->Dragging({-5, 0, 0});  // beyond the top: all the way
    EXPECT_NEAR(AngleBetween(secondary->transform(), secondary->maximumArmTransform.get()), 0, 0.1);
    float before = ShaftZAngle();
    // The main target's fraction is a speed, not a pose: every drag swings the shaft at once, with
    // no frame in between. Five more degrees of 50 per drag give 0.1 + 0.2 + ... + 1.0 = 5.5 in
    // total.
    for (int i = 0; i < 10; ++i) mainTarget->Dragging({-5, 0, 0});  // fraction 1 in the end, as a rate
    // Each step swings by its fraction (0.1 .. 1.0) times the frame time.
    EXPECT_NEAR(ShaftZAngle() - before, 5.5f * kDt, 1e-3);
}

}  // namespace
