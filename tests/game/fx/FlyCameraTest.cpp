/*
 * Drives the fly camera with queued input events and checks how it moves its rig and turns itself.
 * Events take effect in the next world tick, so the helpers queue first and then run a frame.
 * Movement is read from the position of the rig, looking from the local angles of the camera, and
 * the cursor state is checked along with the right button.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputSystem.h"
#include "game/fx/SC_EditorFlyCamera.h"

using namespace eng;

namespace {

/// A camera under a rig root, turned 90 degrees so its forward is world +x.
struct FlyCameraTest : testing::Test {
    static constexpr float kDt = 0.02f;
    FlyCameraTest() {
        Log::SetQuiet(true);
        rig = GameObject::Create("Rig")->transform();
        GameObject* camGo = GameObject::Create("Camera");
        camGo->transform()->SetParent(rig, false);
        camGo->transform()->SetLocalPosition({0, 2, 0});
        camGo->transform()->SetLocalEulerAngles({20, 90, 0});
        fly = camGo->AddComponent<SC_EditorFlyCamera>();
        // Lets the component take up its starting angles before a test sends input.
        Frame();
    }
    InputSystem& in() { return world.GetSystem<InputSystem>(); }
    void Frame() { world.Tick(kDt); }
    void Keys(std::initializer_list<const char*> keys, bool down) {
        for (const char* k : keys) in().Queue(InputEvent::Key(k, down));
        Frame();
    }
    /// Holds `keys` for one second, returns how far the rig went.
    Vector3 Hold(std::initializer_list<const char*> keys) {
        Vector3 before = rig->position();
        Keys(keys, true);
        // Starts at 1 because Keys() has already run the first held frame: 1 + 49 frames of 0.02 s
        // make one second.
        for (int i = 1; i < 50; ++i) Frame();
        Keys(keys, false);
        return rig->position() - before;
    }
    void Look(Vector2 delta) {
        InputEvent m = InputEvent::MouseMove(in().mousePosition() + delta);
        // Gives the movement explicitly, so the turn does not have to be worked out from two
        // cursor positions.
        m.delta = delta;
        m.hasDelta = true;
        in().Queue(m);
        Frame();
    }
    World world;
    Transform* rig = nullptr;
    SC_EditorFlyCamera* fly = nullptr;
};

TEST_F(FlyCameraTest, KeysMoveTheRootAlongTheCameraAtItsSpeedsAndControlBlocksOnlyD) {
    // The stored pitch has the opposite sign of the local x angle: 20 degrees down reads as -20.
    EXPECT_NEAR(fly->RotationY(), -20, 1e-3);
    // Read once for all cases, which holds because the keys move the rig without turning the
    // camera.
    Vector3 right = fly->transform()->right(), forward = fly->transform()->forward(), up = fly->transform()->up();
    // Distances for one second at speed 15, or 45 with shift. Two keys add up without being
    // normalised, so w and d together cover about 21.2.
    struct Case {
        std::initializer_list<const char*> keys;
        Vector3 expected;
    } cases[] = {
        {{"w"}, forward * 15},
        {{"s"}, forward * -15},
        {{"a"}, right * -15},
        {{"d"}, right * 15},
        {{"q"}, up * 15},
        {{"e"}, up * -15},
        {{"left shift", "w"}, forward * 45},
        {{"w", "d"}, (forward + right) * 15},
        {{"left ctrl", "d"}, {}},
        {{"left ctrl", "a"}, right * -15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.keys.begin());
        Vector3 moved = Hold(c.keys);
        // One frame of the second is spent releasing.
        EXPECT_LT(Vector3::Distance(moved, c.expected), 0.05f * (c.expected.magnitude() + 1));
    }
    EXPECT_EQ(fly->transform()->localPosition(), (Vector3{0, 2, 0}));  // the rig travelled, not the camera in it
}

TEST_F(FlyCameraTest, RightButtonLooksAroundWithPitchHeldAtNinety) {
    Look({50, 0});  // without the button nothing turns
    EXPECT_NEAR(fly->transform()->localEulerAngles().y, 90, 1e-3);

    in().Queue(InputEvent::MouseButton(1, true, in().mousePosition()));
    Frame();
    EXPECT_TRUE(fly->FreeLook());
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);
    EXPECT_FALSE(Cursor::visible());

    Look({20, 0});  // 20 pixels x 0.1 x 3 degrees
    EXPECT_NEAR(fly->transform()->localEulerAngles().y, 96, 1e-2);
    // Far more than it takes to reach the limit, so this shows that the pitch stops at 90 and
    // stays there.
    for (int i = 0; i < 10; ++i) Look({0, 400});
    EXPECT_FLOAT_EQ(fly->RotationY(), 90);
    EXPECT_NEAR(fly->transform()->localEulerAngles().x, 270, 1e-2);  // straight up
    for (int i = 0; i < 20; ++i) Look({0, -400});
    EXPECT_FLOAT_EQ(fly->RotationY(), -90);
    // Running into both limits must not leave the camera rolled.
    EXPECT_NEAR(fly->transform()->localEulerAngles().z, 0, 1e-2);

    in().Queue(InputEvent::MouseButton(1, false, in().mousePosition()));
    Frame();
    EXPECT_FALSE(fly->FreeLook());
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
    EXPECT_TRUE(Cursor::visible());
}

}  // namespace
