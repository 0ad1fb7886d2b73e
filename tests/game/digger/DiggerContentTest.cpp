// The digger and handle prefabs as the game loads them, driven through the
// pointer: the lever flips with a drag, the joystick lifts and lowers the hand.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/data/Content.h"
#include "engine/data/Template.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "RigFixture.h"

using namespace eng;

namespace {

// World and log are members, so both exist before SetUp creates the first object, and the log also
// catches what the prefabs write while they load. SetUp ends with the input switched on, which
// leaves each test ready to queue pointer events.
struct DiggerContentTest : testing::Test {
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        Log::SetQuiet(true);
        // An absolute root lets the test find the prefabs from whatever directory it is started
        // in. The root is static, so the destructor sets it to "content" again for the tests that
        // follow.
        Content::SetRoot(std::string(EXCAVATOR_SOURCE_DIR) + "/content");
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        camGo->transform()->SetPosition({0, 4, -6});
        camGo->transform()->SetEulerAngles({20, 0, 0});
        camGo->AddComponent<Camera>();
        GameObject* rig = Template("prefabs/digger.json").Instantiate();
        // The handles hang under the camera, so their knobs keep their place in the view and can
        // be pressed at the pixels ScreenOf works out.
        GameObject* handles = Template("prefabs/handles.json").Instantiate(camGo->transform());
        ASSERT_NE(rig, nullptr);
        ASSERT_NE(handles, nullptr);
        digger = rig->GetComponent<Digger>();
        input = rig->GetComponent<SimpleDiggerInput>();
        lever = handles->GetComponentInChildren<LeverHandle>();
        joystick = handles->GetComponentInChildren<JoystickHandle>();
        // The level scene wires these by path; here the two prefabs meet in code.
        rig->SetActive(false);
        // Both handles are assigned while the rig is inactive, so it comes back with them already
        // in place.
        input->leverHandle = lever;
        input->joystickHandle = joystick;
        rig->SetActive(true);
        // One frame passes before the input is switched on, because the hand takes its starting
        // place on the first frame.
        Frame();
        input->SetActive(true);  // what the start tap does
    }
    ~DiggerContentTest() override { Content::SetRoot("content"); }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.Tick(kDt);
    }
    InputSystem& Pointer() { return world.GetSystem<InputSystem>(); }
    // Gives the pixel position of a named object's origin and drops the depth. The name must
    // exist, since the result of Find is used directly.
    Vector2 ScreenOf(const char* name) {
        GameObject* go = GameObject::Find(name);
        Vector3 s = Camera::main()->WorldToScreenPoint(go->transform()->position());
        return {s.x, s.y};
    }
    /// Presses at `from`, moves the pointer `by` pixels over `frames` frames, and lets go.
    void Drag(Vector2 from, Vector2 by, int frames) {
        // The press gets a frame of its own, so the handle is already held when the first move
        // arrives.
        Pointer().Queue(InputEvent::MouseButton(0, true, from));
        Frame();
        for (int i = 1; i <= frames; ++i) {
            // Each move is measured from the start and not from the last position, so rounding
            // does not add up and the last one lands on from + by. With 80 pixels over 20 frames
            // the pointer goes 4 pixels a frame. The cast keeps i / frames from being an integer
            // division, which would give 0 until the end.
            Pointer().Queue(InputEvent::MouseMove(from + by * (static_cast<float>(i) / frames)));
            Frame();
        }
        Pointer().Queue(InputEvent::MouseButton(0, false, from + by));
        Frame();
    }
    // Looks for the first message that equals the text in full. A missing one gives npos, which
    // callers must rule out before comparing two positions to learn which message came first.
    size_t IndexOf(const std::string& text) {
        auto lines = log.messages();
        auto it = std::find(lines.begin(), lines.end(), text);
        return it == lines.end() ? std::string::npos : static_cast<size_t>(it - lines.begin());
    }

    World world;
    LogCapture log;
    Digger* digger = nullptr;
    SimpleDiggerInput* input = nullptr;
    LeverHandle* lever = nullptr;
    JoystickHandle* joystick = nullptr;
};

TEST_F(DiggerContentTest, PrefabsLoadCleanAndTheRigFindsEveryPart) {
    // The entries reach back to the loading in SetUp, so a prefab that logs an error fails here
    // with its own message.
    for (const LogEntry& e : log.entries()) EXPECT_NE(e.level, LogLevel::Error) << e.message;
    ASSERT_NE(digger->Hand(), nullptr);
    EXPECT_NE(digger->SecondaryArm(), nullptr);
    EXPECT_NE(digger->IndicatorManager(), nullptr);
    ASSERT_NE(digger->PickUpPoint(), nullptr);
    const char* slots[] = {"Drill", "Scoop", "Magnet", "Hilti", "Concrate", "Crane"};
    ASSERT_EQ(digger->Hand()->handList.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        HandDefault* tool = digger->Hand()->handList[i].get();
        ASSERT_NE(tool, nullptr) << i;
        // The order matters as well as the names: tools are chosen by their index in this list.
        EXPECT_EQ(tool->name(), slots[i]);
        // Only slot 0 may be showing once the first frame has passed.
        EXPECT_EQ(tool->gameObject()->activeSelf(), i == 0) << slots[i];
        Transform* t = tool->transform();
        for (const char* child : {"ModelHolder", "Dust", "MovableObjectAnchor"})
            EXPECT_NE(t->Find(child), nullptr) << slots[i] << " " << child;
        Transform* holder = t->Find("ModelHolder");
        ASSERT_GT(holder->childCount(), 0);
        if (i != 0) continue;
        // The drill's effects and the part it spins: two levels below ModelHolder.
        for (const char* child : {"DustRot", "DustDirt"}) EXPECT_NE(t->Find(child), nullptr) << child;
        ASSERT_GT(holder->GetChild(0)->childCount(), 0);
    }
    EXPECT_NE(lever, nullptr);
    ASSERT_NE(joystick, nullptr);
    // The selector tells the joystick from the lever by "Joy" in the object's name, so renaming
    // this object in the prefab would turn it into a lever.
    EXPECT_NE(joystick->gameObject()->name().find("Joy"), std::string::npos);
    // Four shapes make index 3 the last valid one, and the joystick drag test reads that index.
    EXPECT_EQ(joystick->rubberRenderer->blendShapeCount(), 4);
}

TEST_F(DiggerContentTest, ALeverDragPastTenDegreesSwitchesTheTool) {
    // An upward drag turns the lever from off towards on. The value has changed by the time Drag
    // returns, as the release frame is part of it.
    Drag(ScreenOf("LeverKnob"), {0, 80}, 20);
    EXPECT_TRUE(lever->CurrentValue());
    size_t started = IndexOf("Hand Coroutine Started");
    ASSERT_NE(started, std::string::npos);
    // The tool swap runs over more than one frame: its start is logged by the release, its end is
    // looked for one frame later.
    Frame();
    size_t done = IndexOf("Hand Coroutine Complated");
    ASSERT_NE(done, std::string::npos);
    EXPECT_LT(started, done);
    // The lock is free again once the swap is over; while it is set, the selector turns lever
    // presses away.
    EXPECT_FALSE(HandleSelector::IsLeverActionInProgress);
    Frame(60);  // the lever eases over to the on side
    // Wrapping brings the angle into the range around zero, where the on side is 35 and the off
    // side -35 instead of 325.
    float x = Mathf::WrapAngle180(lever->transform()->Find("LeverPivot")->localEulerAngles().x);
    EXPECT_NEAR(x, 35.0f, 0.5f);
}

TEST_F(DiggerContentTest, JoystickDragsLiftAndLowerTheHandWithinItsLimits) {
    Hand* hand = digger->Hand();
    // The value runs against the height: 0 is the maximum limit and 1 the minimum, so a rising
    // hand makes it fall.
    float start = hand->GetLerpedYValue();
    EXPECT_NEAR(start, 0.5f, 0.05f);  // placed mid-way on the first frame
    Vector2 knob = ScreenOf("JoyKnob");

    // Forward (a drag upwards): the hand rises, to its maximum limit at most.
    Pointer().Queue(InputEvent::MouseButton(0, true, knob));
    Frame();
    Pointer().Queue(InputEvent::MouseMove(knob + Vector2{0, 200}));
    // The pointer rests during these 150 frames (2.5 seconds), yet the hand keeps moving, because
    // a held joystick reports its tilt on every frame.
    Frame(150);
    EXPECT_GT(joystick->TiltValue().x, 0.9f);
    EXPECT_NEAR(hand->GetLerpedYValue(), 0.0f, 1e-4f);
    Pointer().Queue(InputEvent::MouseButton(0, false, knob + Vector2{0, 200}));
    Frame(60);
    EXPECT_NEAR(joystick->TiltValue().x, 0.0f, 0.01f);  // sprung back

    // Back: it sinks to its minimum limit and no further.
    knob = ScreenOf("JoyKnob");
    Pointer().Queue(InputEvent::MouseButton(0, true, knob));
    Frame();
    Pointer().Queue(InputEvent::MouseMove(knob + Vector2{0, -200}));
    Frame(60);
    // One second after the pull the hand has left the top but not reached the bottom, which shows
    // that it travels at a rate and does not jump.
    float midway = hand->GetLerpedYValue();
    EXPECT_GT(midway, 0.3f);
    EXPECT_LT(midway, 1.0f);
    // Far more time than the rest of the way needs, so a hand without a lower limit would end well
    // beyond 1.
    Frame(200);
    EXPECT_NEAR(hand->GetLerpedYValue(), 1.0f, 1e-4f);
    EXPECT_GT(joystick->rubberRenderer->GetBlendShapeWeight(3), 90.0f);  // the boot bends back
}

TEST_F(DiggerContentTest, SidewaysJoystickSwingsTheMainShaft) {
    // The angles are subtracted as they are, so the swing must not pass 180: a start above 165
    // would wrap to the negative side and spoil the difference.
    float before = Mathf::WrapAngle180(digger->MainShaft()->transform()->localEulerAngles().z);
    Vector2 knob = ScreenOf("JoyKnob");
    Pointer().Queue(InputEvent::MouseButton(0, true, knob));
    Frame();
    Pointer().Queue(InputEvent::MouseMove(knob + Vector2{200, 0}));
    Frame(60);  // about a second at 15 degrees per second
    float after = Mathf::WrapAngle180(digger->MainShaft()->transform()->localEulerAngles().z);
    // At 15 degrees per second a frame turns the shaft by 0.25 degrees, so the tolerance of 2
    // allows for about 8 frames.
    EXPECT_NEAR(after - before, 15.0f, 2.0f);
}

}  // namespace
