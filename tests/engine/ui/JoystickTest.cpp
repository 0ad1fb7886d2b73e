/*
 * Drives a joystick with a simulated mouse and checks its value, its knob and its events. The
 * fixture builds a base with a knob and records what the three events deliver. Each test queues
 * pointer input and then runs a frame, since queued input has no effect until the world ticks.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "engine/ui/Joystick.h"

using namespace eng;

namespace {

class JoystickTest : public test::UiFixture {
protected:
    JoystickTest() {
        Image* base = Box("Base", 100, 100, 200, 200);  // centre (200, 200)
        // Anchored and pivoted at the base's centre, so the knob's anchoredPosition is its offset
        // from rest and (0, 0) means centred. The tests read stick->knob without setting it: the
        // joystick has to find this child itself.
        Widget("Knob", base->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {80, 80});
        stick = base->gameObject()->AddComponent<Joystick>();
        stick->radius = 100;
        stick->deadZone = 0.2f;
        stick->OnPressed.Add([this] { events.push_back("pressed"); });
        stick->OnValue.Add([this](Vector2 v) { values.push_back(v); });
        stick->OnReleased.Add([this] { events.push_back("released"); });
        Frame();
    }
    Joystick* stick = nullptr;
    std::vector<std::string> events;
    std::vector<Vector2> values;
};

TEST_F(JoystickTest, DeadZoneAndTravel) {
    struct Case {
        const char* name;
        Vector2 at;     // pointer, canvas units = pixels here
        Vector2 value;
    };
    // The value is the offset from (200, 200) divided by the radius of 100. An offset of 19 gives
    // 0.19, below the dead zone of 0.2, and reads as zero; 20 gives 0.2 and is kept as it is. An
    // offset of 300 is cut to length 1.
    const Case cases[] = {
        {"centre", {200, 200}, {0, 0}},
        {"inside the dead zone", {219, 200}, {0, 0}},
        {"at the dead zone's edge", {200, 220}, {0, 0.2f}},
        {"half way, not rescaled", {250, 200}, {0.5f, 0}},
        {"diagonal", {260, 120}, {0.6f, -0.8f}},
        {"beyond the radius", {500, 200}, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case presses at the centre and lets go at the end, so none inherits a held stick
        // from the one before.
        Press({200, 200});
        Frame();
        MoveTo(c.at);
        Frame();
        ASSERT_TRUE(stick->pressed());
        EXPECT_NEAR(stick->value().x, c.value.x, 1e-4);
        EXPECT_NEAR(stick->value().y, c.value.y, 1e-4);
        Release(c.at);
        Frame();
    }
    // The knob follows even inside the dead zone, and stops at the radius.
    Press({210, 205});
    Frame();
    // The offset is about 11 units long, inside the dead zone of 20, yet the knob moves by all of
    // it.
    EXPECT_EQ(stick->knob->anchoredPosition, (Vector2{10, 5}));
    MoveTo({200, 600});
    Frame();
    EXPECT_EQ(stick->knob->anchoredPosition, (Vector2{0, 100}));
    Release({200, 600});
    Frame();
    EXPECT_EQ(stick->knob->anchoredPosition, (Vector2{0, 0}));
    EXPECT_EQ(stick->value(), (Vector2{0, 0}));
}

TEST_F(JoystickTest, AOneAxisStickKeepsItsKnobOnItsTrack) {
    struct Case {
        JoystickAxes axes;
        Vector2 value;
        Vector2 knob;
    };
    // The pointer goes 60 right and 80 down from the centre.
    for (Case c : {Case{JoystickAxes::Both, {0.6f, -0.8f}, {60, -80}}, Case{JoystickAxes::Vertical, {0, -0.8f}, {0, -80}},
                   Case{JoystickAxes::Horizontal, {0.6f, 0}, {60, 0}}}) {
        // The axis that is switched off must read zero in both the value and the knob. The offset
        // (60, -80) is exactly 100 long, so the radius cuts nothing.
        SCOPED_TRACE(static_cast<int>(c.axes));
        stick->axes = c.axes;
        Press({200, 200});
        Frame();
        MoveTo({260, 120});
        Frame();
        EXPECT_NEAR(stick->value().x, c.value.x, 1e-4);
        EXPECT_NEAR(stick->value().y, c.value.y, 1e-4);
        EXPECT_EQ(stick->knob->anchoredPosition, c.knob);
        Release({260, 120});
        Frame();
    }
}

TEST_F(JoystickTest, ValueEveryFrameWhileHeld) {
    Press({250, 200});
    Frame(3);
    Release({250, 200});
    // Neither the release frame nor the one after it may add a value.
    Frame(2);
    EXPECT_EQ(events, (std::vector<std::string>{"pressed", "released"}));
    ASSERT_EQ(values.size(), 3u);  // the press frame and two held frames, unchanged value included
    for (Vector2 v : values) EXPECT_NEAR(v.x, 0.5f, 1e-4);
}

TEST_F(JoystickTest, HidingAHeldStickReleasesIt) {
    Press({250, 200});
    Frame();
    stick->gameObject()->SetActive(false);
    // No frame runs in between, so the release has to be raised inside SetActive itself.
    EXPECT_EQ(events, (std::vector<std::string>{"pressed", "released"}));
    EXPECT_FALSE(stick->pressed());
    // The real release arrives after the forced one and must not raise a second event.
    Release({250, 200});
    Frame();
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(JoystickTest, PressOutsideTheBaseDoesNothing) {
    // The base covers 100 to 300 on both axes, so this press misses it.
    Press({600, 600});
    Frame();
    Release({600, 600});
    Frame();
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(values.empty());
}

}  // namespace
