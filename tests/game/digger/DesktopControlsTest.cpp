// Keys and a game controller as another source of the handles' values.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/storage/Settings.h"
#include "engine/storage/Storage.h"
#include "game/digger/DesktopControls.h"
#include "game/fx/SC_EditorFlyCamera.h"
#include "game/ui/KeyLegend.h"
#include "RigFixture.h"
#include "tests/engine/services/TempFolder.h"

using namespace eng;

namespace {

// The rig with DesktopControls added, its settings kept in a temporary folder.
struct DesktopControlsTest : test::RigFixture {
    DesktopControlsTest() {
        // Data folder and settings come before the component is added, so its bindings start from
        // the defaults and not from what an earlier test or a real installation has stored.
        Storage::SetDataDir(data.path());
        Settings::Clear();
        controls = root->gameObject()->AddComponent<DesktopControls>();
        Frame();
        // Until this call the input is off, as before a level starts, and keys move nothing.
        input->SetActive(true);
    }
    ~DesktopControlsTest() override {
        // Settings and the lever lock are static and outlive the fixture; left as they are, they
        // would leak into the next test.
        Settings::Clear();
        HandleSelector::IsLeverActionInProgress = false;
    }
    InputSystem& in() { return world.GetSystem<InputSystem>(); }
    void Key(const char* name, bool down) { in().Queue(InputEvent::Key(name, down)); }
    /// Holds `key` for half a second; returns how far the hand lifted and the shaft swung.
    std::pair<float, float> Hold(const char* key) {
        float z = HandZ(), a = ShaftZAngle();
        Key(key, true);
        Seconds(0.5f);
        // The extra frame handles the release, so the key is no longer down when the next case
        // begins.
        Key(key, false);
        Frame();
        return {HandZ() - z, ShaftZAngle() - a};
    }

    test::TempFolder data;
    DesktopControls* controls = nullptr;
};

TEST_F(DesktopControlsTest, KeysMoveOnlyWhatTheJoystickMayMove) {
    struct Case {
        const char* key;
        bool allowed;  // the tool's answer for that direction
        float lift, swing;  // expected sign of the motion
    };
    for (Case c : {Case{"w", true, 1, 0}, Case{"s", true, -1, 0}, Case{"d", true, 0, 1}, Case{"a", true, 0, -1},
                   Case{"w", false, 0, 0}, Case{"a", false, 0, 0}}) {
        SCOPED_TRACE(std::string(c.key) + (c.allowed ? " allowed" : " refused"));
        test::TestTool* tool = ActiveTool();
        // All four directions get the same answer; which one is asked depends on the key of the
        // case.
        tool->up = tool->down = tool->left = tool->right = c.allowed;
        hand->SetXZPositionByValue(0.5f);
        // Mid travel leaves room both up and down, so a missing motion means a refusal and not the
        // end of the range.
        hand->transform()->SetLocalPosition({hand->transform()->localPosition().x, 0, 1});  // mid lift
        auto [lift, swing] = Hold(c.key);
        // Reduces the measured motion to a sign, treating up to 0.05 of lift, and up to 1 degree
        // of swing below, as no motion.
        EXPECT_EQ(lift > 0.05f ? 1 : lift < -0.05f ? -1 : 0, c.lift) << lift;
        EXPECT_EQ(swing > 1 ? 1 : swing < -1 ? -1 : 0, c.swing) << swing;
    }
    // Before the level starts (or during a tool change) keys move nothing either.
    input->SetActive(false);
    auto [lift, swing] = Hold("w");
    EXPECT_EQ(lift, 0.0f);
    EXPECT_EQ(swing, 0.0f);
}

TEST_F(DesktopControlsTest, JoystickModelShowsTheKeysAndSpringsBackWithoutMovingTwice) {
    hand->transform()->SetLocalPosition({hand->transform()->localPosition().x, 0, 0.5f});
    Key("w", true);
    Frame(5);
    EXPECT_NEAR(joystick->TiltValue().x, 0.99f, 1e-3);  // tilted fully forward, as a finger would
    // Speed 2 for five frames. If the tilted model also fed its value into the input, the hand
    // would go further than this.
    EXPECT_NEAR(HandZ(), 0.5f + 2.0f * 5 * kDt, 1e-3);   // yet the hand moved by the keys' value alone
    Key("w", false);
    // The stick springs back over several frames, not at once on release.
    Frame(60);
    EXPECT_NEAR(joystick->TiltValue().x, 0.0f, 1e-2);
}

TEST_F(DesktopControlsTest, UnderTheFlyCameraTheKeysFlyInstead) {
    GameObject* cam = GameObject::Create("Camera");
    // Its mere presence in the world takes the keys away from the digger.
    cam->AddComponent<SC_EditorFlyCamera>();
    auto [lift, swing] = Hold("w");
    EXPECT_EQ(lift, 0.0f);
    Destroy(cam);
    // Lets the destruction take effect before the key is tried again.
    Frame();
    std::tie(lift, swing) = Hold("w");
    EXPECT_GT(lift, 0.05f);
}

TEST_F(DesktopControlsTest, LeverKeyFlipsUnderTheTapsLock) {
    Key("space", true);
    Frame();
    EXPECT_TRUE(lever->CurrentValue());
    EXPECT_TRUE(input->shaftValues.leverState);
    Key("space", false);
    Frame();
    // The same flag that refuses taps on the lever; set by hand here to stand in for a tool change
    // in progress.
    HandleSelector::IsLeverActionInProgress = true;  // the tool is still switching
    Key("space", true);
    Frame();
    EXPECT_TRUE(lever->CurrentValue());  // refused
    // The lever reacts to a press, not to a held key, so the key has to come up before a new press
    // can count.
    Key("space", false);
    HandleSelector::IsLeverActionInProgress = false;
    Frame();
    Key("space", true);
    Frame();
    EXPECT_FALSE(lever->CurrentValue());
    // Two switches for three presses: the refused one never reached the tool.
    EXPECT_EQ(ActiveTool()->switches, (std::vector<bool>{true, false}));
}

TEST_F(DesktopControlsTest, PadStickHasItsDeadZoneAndTheLeverMayBeATrigger) {
    in().Queue(InputEvent::PadConnection(true));
    in().Queue(InputEvent::PadAxis("lefty", 0.19f));  // inside the 0.2 dead zone
    Frame();
    EXPECT_EQ(controls->Value(), (Vector2{0, 0}));
    in().Queue(InputEvent::PadAxis("lefty", 0.6f));
    in().Queue(InputEvent::PadAxis("leftx", -0.4f));
    Frame();
    // Beyond the dead zone the value passes unscaled: 0.6 stays 0.6. The stick's vertical axis is
    // the x part, lift, and its horizontal axis the y part, swing.
    EXPECT_EQ(controls->Value(), (Vector2{0.6f, -0.4f}));
    Key("w", true);
    Frame();
    // 1 from the key and 0.6 from the stick make 1.6, cut to 1.
    EXPECT_EQ(controls->Value().x, 1.0f);  // keys and stick add up, held to the joystick's range

    in().Queue(InputEvent::PadButton("a", true));
    Frame();
    EXPECT_TRUE(lever->CurrentValue());

    Settings::SetString("gamepad", "lever", "righttrigger");
    // 0.3 is no press yet; 0.6 presses and flips the lever off; 0.9 and 0.4 still count as held;
    // 0.2 releases; 0.7 presses again and flips it on. With the earlier button press this gives
    // on, off, on. The gap between the two limits keeps a trembling finger from flipping the lever
    // repeatedly.
    for (float t : {0.3f, 0.6f, 0.9f, 0.4f, 0.2f, 0.7f}) {  // presses past half way, releases below a third
        in().Queue(InputEvent::PadAxis("righttrigger", t));
        Frame();
    }
    EXPECT_EQ(ActiveTool()->switches, (std::vector<bool>{true, false, true}));
}

TEST_F(DesktopControlsTest, BindingsComeFromTheSettingsAndBadOnesFallBack) {
    // A comma separates the keys and the blanks around them are dropped.
    Settings::SetString("keys", "lift", "Up, W");
    Settings::SetString("keys", "lever", " ");
    Settings::SetFloat("gamepad", "deadzone", 1.5f);
    Settings::SetString("gamepad", "lever", "x");
    ControlBindings b = ControlBindings::FromSettings();
    EXPECT_EQ(b.lift, (std::vector<std::string>{"Up", "W"}));
    // Not set above, so it keeps its default; a changed or faulty binding leaves the others alone.
    EXPECT_EQ(b.lower, std::vector<std::string>{"S"});
    EXPECT_EQ(b.lever, std::vector<std::string>{"Space"});  // names no key
    EXPECT_EQ(b.deadzone, 0.2f);                            // out of range
    EXPECT_EQ(b.padLever, "x");
    EXPECT_TRUE(log.Contains("\"keys\".lever: names no key"));
    EXPECT_TRUE(log.Contains("\"gamepad\".deadzone: must lie in 0..0.9"));
    // Each faulty entry falls back on its own and leaves a log line naming section and key.
    Settings::SetString("gamepad", "lever", "trigger");
    Settings::SetFloat("keys", "right", 4);
    ControlBindings bad = ControlBindings::FromSettings();
    EXPECT_EQ(bad.padLever, "a");
    EXPECT_TRUE(log.Contains("\"gamepad\".lever: \"trigger\" is no game-controller button or trigger"));
    EXPECT_EQ(bad.right, std::vector<std::string>{"D"});  // a number where a key name belongs
    // Puts valid values back, so that the component reads usable bindings in the next frame.
    Settings::SetString("gamepad", "lever", "x");
    Settings::SetString("keys", "right", "D");

    Frame();  // the component reads the new bindings when the settings change
    // Lower case here against "Up" in the settings: key names match regardless of case.
    Key("up", true);
    Frame();
    EXPECT_EQ(controls->Value().x, 1.0f);
    // The legend shows just the first key of a binding, so lift appears as UP although W works
    // too.
    EXPECT_EQ(KeyLegend::Describe(b, false), "UP / S   LIFT / LOWER\nA / D   SWING\nSPACE   LEVER\nENTER   START / GO ON");
    EXPECT_NE(KeyLegend::Describe(b, true).find("PAD: STICK, X LEVER"), std::string::npos);
}

TEST_F(DesktopControlsTest, LegendHidesFromAFingersTouchUntilAKeyOrButton) {
    GameObject* legendGo = GameObject::Create("KeyLegend");
    auto* legend = legendGo->AddComponent<KeyLegend>();
    // The panel is a child of the legend's object, so hiding it leaves the component running and
    // able to show it again.
    legend->panel = Child(legendGo->transform(), "Panel", {})->gameObject();
    Frame();
    EXPECT_TRUE(legend->panel->activeSelf());
    in().Queue(InputEvent::Finger(0, InputEvent::Kind::FingerDown, {100, 100}));
    Frame();
    EXPECT_FALSE(legend->panel->activeSelf());
    in().Queue(InputEvent::Finger(0, InputEvent::Kind::FingerUp, {100, 100}));
    // Lifting the finger is not enough to bring the legend back, however many frames pass.
    Frame(3);
    EXPECT_FALSE(legend->panel->activeSelf());
    in().Queue(InputEvent::MouseButton(0, true, {100, 100}));
    Frame();
    EXPECT_TRUE(legend->panel->activeSelf());
}

TEST(KeyLegendOnPhones, HiddenFromTheStartOnATouchFirstPlatform) {
    Log::SetQuiet(true);
    World world;
    // Set before the legend's first frame, which is when it has to decide to stay hidden without
    // having seen a touch.
    Application::SetTouchFirst(true);
    GameObject* legendGo = GameObject::Create("KeyLegend");
    auto* legend = legendGo->AddComponent<KeyLegend>();
    legend->panel = test::Rig::Child(legendGo->transform(), "Panel", {})->gameObject();
    world.Tick(0.02f);
    EXPECT_FALSE(legend->panel->activeSelf());
    world.GetSystem<InputSystem>().Queue(InputEvent::Key("w", true));  // a keyboard plugged into the tablet
    world.Tick(0.02f);
    EXPECT_TRUE(legend->panel->activeSelf());
    // The flag is global to the process, so it is put back for the tests that follow.
    Application::SetTouchFirst(false);
}

}  // namespace
