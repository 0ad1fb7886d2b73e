/*
 * Checks how a press on the screen becomes a choice of handle. Each press or release is queued and
 * followed by a tick, in which the selector looks for a box on the handle layer under the pointer
 * and raises HandleSelect with the result. The event, the lever lock and the tap flag are static
 * and outlive a single test, so the fixture removes its listener, a new selector frees the lock,
 * and the cases set the flag themselves.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "RigFixture.h"

using namespace eng;

namespace {

/// A main camera at the origin looking along +z; boxes on the handle layer
/// (12) at the left, the centre and the right of the view.
struct HandleSelectorTest : testing::Test {
    HandleSelectorTest() {
        Log::SetQuiet(true);
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        camGo->AddComponent<Camera>();
        Box("JoyStick", {-2, 0, 10}, 12);
        Box("LeverStick", {0, 0, 10}, 12);
        // In full view but on layer 0, so a press here shows that the layer decides and not just
        // being hit.
        Box("Scenery", {2, 0, 10}, 0);
        selector = GameObject::Create("Selector")->AddComponent<HandleSelector>();
        HandleSelector::HandleSelect.Add([this](HandleType t) { selected.push_back(t); });
        world.Tick(kDt);
    }
    // The listener holds a pointer to this fixture, while the event is static: left in place, it
    // would be called after the fixture is gone.
    ~HandleSelectorTest() override { HandleSelector::HandleSelect.Clear(); }

    static void Box(const char* name, Vector3 at, int layer) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>();
    }
    Vector2 ScreenOf(Vector3 world) const {
        Vector3 s = Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    /// A press at `p` on one frame and its release on the next.
    void Press(Vector2 p) {
        input().Queue(InputEvent::MouseButton(0, true, p));
        world.Tick(kDt);
    }
    void Release(Vector2 p) {
        input().Queue(InputEvent::MouseButton(0, false, p));
        world.Tick(kDt);
    }
    InputSystem& input() { return world.GetSystem<InputSystem>(); }

    static constexpr float kDt = 0.02f;
    World world;
    HandleSelector* selector = nullptr;
    std::vector<HandleType> selected;
};

TEST_F(HandleSelectorTest, PressPicksTheHandleByNameAndReleaseSelectsNone) {
    // onPress lists what the press alone must report; tapArmed is the state of the tap flag after
    // it.
    struct Case {
        const char* name;
        Vector3 at;
        std::vector<HandleType> onPress;
        bool tapArmed;
    } cases[] = {
        {"a name with Joy is the joystick", {-2, 0, 10}, {HandleType::Joystick}, false},
        {"any other handle is the lever", {0, 0, 10}, {HandleType::Lever}, true},
        {"off the handle layer: nothing", {2, 0, 10}, {}, false},
        {"empty space: nothing", {0, 5, 10}, {}, false},
    };
    for (const Case& c : cases) {
        selected.clear();
        // The flag starts at the opposite of what is expected, so the press has to write it in
        // each case. A left-over value cannot pass.
        LeverHandle::IsTapInProgress = !c.tapArmed;  // every press clears it first
        Press(ScreenOf(c.at));
        EXPECT_EQ(selected, c.onPress) << c.name;
        EXPECT_EQ(LeverHandle::IsTapInProgress, c.tapArmed) << c.name;
        Release(ScreenOf(c.at));
        // A release reports None even when the press before it hit nothing, so listeners can get a
        // None without an earlier choice.
        EXPECT_EQ(selected.back(), HandleType::None) << c.name;
    }
}

TEST_F(HandleSelectorTest, LeverPressesWaitForTheRunningLeverAction) {
    // Stands for a tool swap still running. The lever press is dropped whole: no event, and no tap
    // armed that could flip the lever later.
    HandleSelector::IsLeverActionInProgress = true;
    Press(ScreenOf({0, 0, 10}));
    EXPECT_TRUE(selected.empty());
    EXPECT_FALSE(LeverHandle::IsTapInProgress);
    Release(ScreenOf({0, 0, 10}));  // the release is a frame of its own and still reported
    EXPECT_EQ(selected, (std::vector<HandleType>{HandleType::None}));

    selected.clear();
    Press(ScreenOf({-2, 0, 10}));  // the joystick still works
    EXPECT_EQ(selected, (std::vector<HandleType>{HandleType::Joystick}));
}

TEST_F(HandleSelectorTest, CreationClearsTheLeverLock) {
    HandleSelector::IsLeverActionInProgress = true;
    // No tick follows, so the lock is freed by the creation itself. A lock left over from an
    // earlier scene would keep the lever dead.
    GameObject::Create("Selector2")->AddComponent<HandleSelector>();
    EXPECT_FALSE(HandleSelector::IsLeverActionInProgress);
}

}  // namespace
