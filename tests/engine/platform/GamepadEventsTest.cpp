/*
 * Follows gamepad input through two conversions: SDL events become platform events, and those
 * become the engine's input events. The events are filled in by hand, so no pad needs to be
 * connected. The last test gives device changes to the class that opens pads and checks that
 * unknown devices are turned away.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/PlatformInputBridge.h"
#include "engine/platform/SdlEventTranslator.h"
#include "engine/platform/SdlGamepads.h"

using namespace eng;
using K = PlatformEvent::Kind;

namespace {

TEST(GamepadEvents, ButtonsAndAxesByNameSticksUpPositiveTriggersFromZero) {
    SdlEventTranslator t;
    PlatformEvent out;
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    ASSERT_TRUE(t.Translate(e, out));
    EXPECT_EQ(out.kind, K::GamepadButtonDown);
    EXPECT_EQ(out.key, "a");
    e.type = SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_UP;
    ASSERT_TRUE(t.Translate(e, out));
    EXPECT_EQ(out.kind, K::GamepadButtonUp);
    EXPECT_EQ(out.key, "dpup");
    // The type is still a button release, so only the unknown button number makes the translation
    // fail.
    e.cbutton.button = 200;  // no such button
    EXPECT_FALSE(t.Translate(e, out));

    struct Case {
        SDL_GameControllerAxis axis;
        Sint16 raw;
        const char* name;
        float value;
    };
    // Raw values are scaled to -1 to 1 and the y axes change sign: 16384 on righty is about half
    // of 32767 and becomes -0.5. Triggers rest at 0, not at the middle of a range.
    for (Case c : {Case{SDL_CONTROLLER_AXIS_LEFTX, 32767, "leftx", 1.0f}, Case{SDL_CONTROLLER_AXIS_LEFTX, -32768, "leftx", -1.0f},
                   Case{SDL_CONTROLLER_AXIS_LEFTY, -32768, "lefty", 1.0f},  // SDL's y points down
                   Case{SDL_CONTROLLER_AXIS_RIGHTY, 16384, "righty", -0.5f},
                   Case{SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, "righttrigger", 1.0f},
                   Case{SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0, "lefttrigger", 0.0f}}) {
        SCOPED_TRACE(c.name);
        // SDL_Event is a union, so it is cleared before use as another event type; old bytes would
        // otherwise show up in the new fields.
        e = SDL_Event{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = c.axis;
        e.caxis.value = c.raw;
        ASSERT_TRUE(t.Translate(e, out));
        EXPECT_EQ(out.kind, K::GamepadAxis);
        EXPECT_EQ(out.key, c.name);
        // Axis events carry their value in dx, the same field the bridge reads in the next test.
        EXPECT_NEAR(out.dx, c.value, 1e-4);
    }

    e = SDL_Event{};
    e.type = SDL_CONTROLLERDEVICEADDED;
    e.cdevice.which = 3;
    ASSERT_TRUE(t.Translate(e, out));
    EXPECT_EQ(out.kind, K::GamepadAdded);
    // The device number travels in fingerId, so the field has a different meaning for gamepad and
    // touch events.
    EXPECT_EQ(out.fingerId, 3);
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    ASSERT_TRUE(t.Translate(e, out));
    EXPECT_EQ(out.kind, K::GamepadRemoved);
}

TEST(GamepadEvents, ThePadsGoThroughTheBridgeAsPadInput) {
    PlatformInputBridge bridge;
    PlatformEvent e;
    e.kind = K::GamepadAxis;
    e.key = "leftx";
    e.dx = 0.25f;
    auto axis = bridge.Convert(e);
    ASSERT_TRUE(axis);
    EXPECT_EQ(axis->kind, InputEvent::Kind::PadAxis);
    EXPECT_EQ(axis->key, "leftx");
    EXPECT_FLOAT_EQ(axis->value, 0.25f);
    // Starts from a fresh event so that the axis value does not carry over into the button press.
    e = PlatformEvent{};
    e.kind = K::GamepadButtonDown;
    e.key = "start";
    ASSERT_TRUE(bridge.Convert(e));
    EXPECT_EQ(bridge.Convert(e)->kind, InputEvent::Kind::PadButtonDown);
    e.kind = K::GamepadRemoved;
    EXPECT_EQ(bridge.Convert(e)->kind, InputEvent::Kind::PadDisconnected);
}

TEST(GamepadEvents, HotPlugOfADeviceThatCannotBeOpenedOrWasNeverOpenedIsDropped) {
    Log::SetQuiet(true);
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SdlGamepads pads;
    PlatformEvent added;
    added.kind = K::GamepadAdded;
    added.fingerId = 99;  // no such device on this machine
    // False means that the event should go no further, so the game is not told about a pad it
    // cannot use.
    EXPECT_FALSE(pads.Handle(added));
    PlatformEvent removed;
    removed.kind = K::GamepadRemoved;
    removed.fingerId = 1234;
    // A removal counts only for a pad that was opened here, and none was.
    EXPECT_FALSE(pads.Handle(removed));
    EXPECT_EQ(pads.count(), 0);
}

}  // namespace
