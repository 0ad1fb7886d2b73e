/*
 * Feeds raw input events into the input system and checks what the static Input reads return
 * afterwards. Events wait in a queue until Frame runs the world once; then presses and releases
 * show for that one frame, while held state and positions stay until something changes them. The
 * later tests start one step earlier, with window events that have to be translated into the same
 * queue. One test runs with no fixture at all, to show what the reads return when there is no
 * world.
 */
#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "InputFixture.h"

using namespace eng;
using K = InputEvent::Kind;

namespace {

class InputSystemTest : public test::InputFixture {};

// Down and up are each true on a single frame, and the button reads as held from the press until
// just before the release. A release also moves the pointer, here from 100 to 120.
TEST_F(InputSystemTest, PointerPressHoldReleaseAcrossFrames) {
    MouseDown({100, 50});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), (Vector2{100, 50}));
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    MouseUp({120, 50});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), (Vector2{120, 50}));
}

// A button changes at most once per frame, so that a quick click is not lost. The release waits
// for the second frame, and whatever is queued behind it waits too, which keeps the order of
// events: press, then release with space down, then space up on the third frame.
TEST_F(InputSystemTest, PressAndReleaseInOneFrameAreSeenOnTwoFrames) {
    MouseDown({10, 10});
    MouseUp({10, 10});
    Key("Space", true);  // queued behind the release, so it waits with it
    Key("Space", false);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    // Space could have gone down already, but taking it now would put it ahead of the release that
    // was queued before it.
    EXPECT_FALSE(Input::GetKeyDown("space"));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetKeyDown("space"));
    EXPECT_FALSE(Input::GetKeyUp("space"));
    Frame();
    EXPECT_TRUE(Input::GetKeyUp("SPACE"));
    EXPECT_EQ(input().queuedCount(), 0);
}

// Touches are read by their place in the list, not by finger id: finger 3 came first and is touch
// 0, and finger 7 is touch 1. Only the first one drives mouse button 0 and the mouse position.
TEST_F(InputSystemTest, FirstFingerIsThePointerAndOthersAreTouchesOnly) {
    Finger(3, K::FingerDown, {200, 200});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Finger(7, K::FingerDown, {400, 100});
    Finger(3, K::FingerMove, {210, 190});
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // From 200,200 to 210,190 gives 10,-10.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{10, -10}));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));  // the second finger does not press the pointer
    EXPECT_EQ(Input::mousePosition(), (Vector2{210, 190}));
    Finger(7, K::FingerUp, {400, 100});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    // The ended touch keeps its place for this one frame and is dropped on the next, so code that
    // polls once a frame can see the end.
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButton(0));
    Finger(3, K::FingerUp, {210, 190});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_THROW(Input::GetTouch(0), ArgumentOutOfRangeException);
}

// Names match whatever their case and the spaces around them. A second press of a key that is
// already held is a repeat, so it leaves the key held but does not count as a new press.
TEST_F(InputSystemTest, KeysByNameInAnyCaseAndRepeatsIgnored) {
    Key("Left Shift", true);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown("left shift"));
    EXPECT_TRUE(Input::GetKey(" LEFT SHIFT "));
    Key("left shift", true);  // key repeat
    Frame();
    EXPECT_FALSE(Input::GetKeyDown("left shift"));
    EXPECT_TRUE(Input::GetKey("left shift"));
    Key("LEFT SHIFT", false);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp("Left Shift"));
    EXPECT_FALSE(Input::GetKey("Left Shift"));

    // The window's (SDL's) spelling and the usual ones meet.
    Key("Left Ctrl", true);
    Key("Return", true);
    Frame(2);
    EXPECT_TRUE(Input::GetKey("left control"));
    EXPECT_TRUE(Input::GetKey("Enter"));
    EXPECT_FALSE(Input::GetKey("right control"));
}

// The axes are the pixel movement times 0.1: 30 pixels right reads 3, and 20 pixels less in y
// reads -2. They fall back to 0 on a frame without movement.
TEST_F(InputSystemTest, MouseAxesFollowMovementAndDeviceDelta) {
    MouseMove({100, 100});
    // This first move only sets the position that the next one is measured from.
    Frame();
    MouseMove({130, 80});
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -2.0f);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);

    // With the cursor locked the window reports relative motion only.
    Cursor::SetLockState(CursorLockMode::Locked);
    // The position is the same as before, so a difference of positions would give 0. The event's
    // own delta has to be used instead: -5 gives -0.5 and 40 gives 4.
    InputEvent locked = InputEvent::MouseMove({130, 80});
    locked.delta = {-5, 40};
    locked.hasDelta = true;
    input().Queue(locked);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), -0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 4.0f);
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);

    // A press somewhere else (a script jumping) is not movement.
    MouseDown({600, 600}, 1);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

// Game code may read an axis every frame, so the same unknown name must not fill the log.
TEST_F(InputSystemTest, UnknownAxisReadsZeroAndIsLoggedOnce) {
    LogCapture log;
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(log.Count("Input axis 'Horizontal'"), 1);
}

// Letting go this way shows as a normal release for buttons and keys, but a touch ends as Canceled
// rather than Ended, so a finger that was only just down is not taken for a tap.
TEST_F(InputSystemTest, ReleaseAllLetsEverythingGoWithoutTaps) {
    int taps = 0;
    input().OnFingerTap.Add([&](const eng::Finger&) { ++taps; });
    MouseDown({5, 5});
    Finger(1, K::FingerDown, {50, 50});
    Key("w", true);
    Frame();
    InputEvent all;
    all.kind = K::ReleaseAll;
    input().Queue(all);
    Frame();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyUp("w"));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(taps, 0);
}

// A resize event takes effect with the next frame, while SetScreenSize acts at once. A size with a
// zero side is refused with a log message, and the last good size stays.
TEST_F(InputSystemTest, ScreenSizeDefaultsAndRefusesNonsense) {
    EXPECT_EQ(Input::screenSize(), (Vector2{1280, 720}));
    input().Queue(InputEvent::Resize({720, 1280}));
    Frame();
    EXPECT_EQ(Input::screenSize(), (Vector2{720, 1280}));
    LogCapture log;
    input().SetScreenSize({0, 100});
    EXPECT_EQ(Input::screenSize(), (Vector2{720, 1280}));
    EXPECT_TRUE(log.Contains("refused"));
}

// A plain TEST has no fixture and so no world; the reads must give empty values instead of
// failing.
TEST(InputWithoutWorld, ReadsAreEmpty) {
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
}

}  // namespace

#include "engine/platform/PlatformEvents.h"

namespace {

class WindowInputTest : public test::InputFixture {
protected:
    // The event is taken by value, so a caller can change its copy and push it again, as the key
    // repeat below does.
    void Push(PlatformEvent e) { world.GetSystem<PlatformEvents>().Push(e); }
    static PlatformEvent Ev(PlatformEvent::Kind kind) {
        PlatformEvent e;
        e.kind = kind;
        return e;
    }
};

// A single frame has to carry the events all the way, from window event to queued input to the
// values read here.
TEST_F(WindowInputTest, WindowEventsBecomeInput) {
    input();  // the input system exists before the first window frame
    PlatformEvent finger = Ev(PlatformEvent::Kind::FingerDown);
    finger.fingerId = 987654321;
    finger.x = 40;
    finger.y = 60;
    Push(finger);
    PlatformEvent key = Ev(PlatformEvent::Kind::KeyDown);
    key.key = "Left Shift";
    Push(key);
    // The same key again, now marked as a repeat. The shift key must still show as a fresh press
    // on this frame.
    key.repeat = true;
    Push(key);
    PlatformEvent resize = Ev(PlatformEvent::Kind::WindowResized);
    resize.width = 1080;
    resize.height = 1920;
    Push(resize);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);  // device ids are renumbered from 0
    EXPECT_EQ(Input::mousePosition(), (Vector2{40, 60}));
    EXPECT_TRUE(Input::GetKeyDown("left shift"));
    EXPECT_EQ(Input::screenSize(), (Vector2{1080, 1920}));

    // The releases may go to another window once the focus is gone, so the key, the pointer and
    // the touch are all let go here, the touch as Canceled.
    Push(Ev(PlatformEvent::Kind::FocusLost));
    Frame();
    EXPECT_FALSE(Input::GetKey("left shift"));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
}

}  // namespace
