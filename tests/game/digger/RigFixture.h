/*
 * Builds a complete excavator in code, inside a world of its own, so that tests can move it frame
 * by frame without loading a scene. The constructor works from the leaves towards the root: child
 * objects come before the components that use them, and the input component is wired while the
 * root is inactive. Tests then advance time with Frame or Seconds and read the result through
 * HandZ, ShaftZAngle and the tools' recorded switches. TestTool stands in for the real tools, so a
 * test decides which moves are allowed.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/FingerDrag.h"
#include "engine/input/InputSystem.h"
#include "engine/input/RevertTransform.h"
#include "engine/tween/Tween.h"
#include "game/digger/Digger.h"
#include "game/digger/HandleSelector.h"
#include "game/digger/JoystickHandle.h"
#include "game/digger/LeverHandle.h"
#include "game/digger/SimpleDiggerInput.h"
#include "game/tools/HandDefault.h"
#include "game/ui/IndicatorManager.h"

namespace test {

/// A tool whose permissions a test sets, and that records each switch it is asked for.
class TestTool : public HandDefault {
public:
    // All directions are allowed at first, so a tool blocks nothing until a test clears a flag.
    bool up = true, down = true, right = true, left = true;
    // One entry per request in the order they came, true for switching on.
    std::vector<bool> switches;

    bool CanMoveYUp() override { return up; }
    bool CanMoveYDown() override { return down; }
    bool CanMoveXRight() override { return right; }
    bool CanMoveXLeft() override { return left; }
    eng::Sequence SetActionCoroutine(bool active, eng::Action OnComplate) override {
        // This method is not a coroutine itself but hands back the base class's sequence. The
        // request is therefore recorded at the moment of the call, even if the sequence is never
        // run.
        switches.push_back(active);
        return HandDefault::SetActionCoroutine(active, std::move(OnComplate));
    }
};

/// An excavator built in code: root (Digger, SimpleDiggerInput) > Base >
/// MainShaft > PrimalArm > SecondaryArm > Mount > Hand with six tools; the
/// hand's limit objects beside it under Mount; PickUpPoint beside the main
/// shaft; the indicator set under the main shaft. The lever and the joystick
/// stand apart. The hand lifts along Mount's z from 0 (minimum) to 2 (maximum).
struct Rig {
    // 50 frames make one second.
    static constexpr float kDt = 0.02f;

    Rig() {
        eng::Log::SetQuiet(true);
        eng::GameObject* rootGo = eng::GameObject::Create("Digger");
        root = rootGo->transform();
        eng::Transform* base = Child(root, "Base", {});
        shaftGo = Child(base, "MainShaft", {0, 1, 0})->gameObject();
        shaft = shaftGo->AddComponent<MainShaft>();
        pickUpPoint = Child(base, "PickUpPoint", {3, 0, 0});

        // Each link sits one unit along z from its parent, and so does the hand under the mount.
        // Before anything turns, the hand is thus 4 units out from the main shaft.
        eng::Transform* primalTr = Child(shaftGo->transform(), "PrimalArm", {0, 0, 1});
        eng::Transform* secondaryTr = Child(primalTr, "SecondaryArm", {0, 0, 1});
        primal = primalTr->gameObject()->AddComponent<DiggerArm>();
        secondary = secondaryTr->gameObject()->AddComponent<DiggerArm>();
        eng::Transform* mount = Child(secondaryTr, "Mount", {0, 0, 1});
        // The limits are siblings of the hand, so their local positions compare directly with its
        // own. The hand starts at z 1, halfway between 0 and 2, with one unit of travel either
        // way.
        minXZ = Child(mount, "MinXZ", {-1, 0, 0});
        maxXZ = Child(mount, "MaxXZ", {1, 0, 2});
        minY = Child(mount, "MinY", {0, 0, 0});
        maxY = Child(mount, "MaxY", {0, 0, 2});
        eng::Transform* handTr = Child(mount, "Hand", {0, 0, 1});
        for (int i = 0; i < 6; ++i) {
            eng::Transform* t = Child(handTr, "Tool" + std::to_string(i), {});
            tools.push_back(t->gameObject()->AddComponent<TestTool>());
        }
        hand = handTr->gameObject()->AddComponent<Hand>();
        hand->minimumLocalXZArmTransform = minXZ;
        hand->maximumLocalXZArmTransform = maxXZ;
        hand->minimumLocalYArmTransform = minY;
        hand->maximumLocalYArmTransform = maxY;
        // Same order as `tools`, so an index means the same tool in both lists.
        for (TestTool* t : tools) hand->handList.emplace_back(t);

        eng::Transform* hintsTr = Child(shaftGo->transform(), "Indicators", {});
        // The order of the names fixes the indices used below: 0 is the lever's up hint and 5 the
        // joystick's right hint. A new name belongs at the end, or those assignments shift.
        for (const char* n : {"LeverUp", "LeverDown", "JoystickUp", "JoystickDown", "JoystickLeft", "JoystickRight"})
            hints.push_back(Child(hintsTr, n, {})->gameObject());
        indicators = hintsTr->gameObject()->AddComponent<IndicatorManager>();
        indicators->leverUp = hints[0];
        indicators->leverDown = hints[1];
        indicators->joystickUp = hints[2];
        indicators->joystickDown = hints[3];
        indicators->joystickLeft = hints[4];
        indicators->joystickRight = hints[5];

        lever = MakeLever();
        joystick = MakeJoystick();

        // Added once the whole tree below the root stands, because no references are assigned to
        // it here.
        digger = rootGo->AddComponent<Digger>();
        // Added inactive so its handles are wired before it subscribes.
        rootGo->SetActive(false);
        input = rootGo->AddComponent<SimpleDiggerInput>();
        input->leverHandle = lever;
        input->joystickHandle = joystick;
        // No frame has run when the constructor ends. A test can still change the rig before its
        // first Frame, which is where first-frame work happens.
        rootGo->SetActive(true);
    }

    static eng::Transform* Child(eng::Transform* parent, const std::string& name, eng::Vector3 localPosition) {
        eng::GameObject* go = eng::GameObject::Create(name);
        go->transform()->SetParent(parent, false);
        // Set after parenting, so the position is taken in the parent's space.
        go->transform()->SetLocalPosition(localPosition);
        return go->transform();
    }

    /// The lever at rest (off, -35 degrees), its moving part a child carrying the drag pieces.
    static LeverHandle* MakeLever() {
        eng::GameObject* go = eng::GameObject::Create("Lever");
        eng::Transform* part = Child(go->transform(), "LeverStick", {});
        // The angle is set before the components are added, so they find the lever already in its
        // off position.
        part->SetLocalEulerAngles({LeverHandle::kOffAngle, 0, 0});
        auto* drag = part->gameObject()->AddComponent<eng::FingerDrag>();
        // Starts disabled, so a pointer cannot drag the lever until something enables the piece.
        drag->SetEnabled(false);
        part->gameObject()->AddComponent<eng::RevertTransform>();
        return go->AddComponent<LeverHandle>();
    }

    static JoystickHandle* MakeJoystick() {
        eng::GameObject* go = eng::GameObject::Create("Joystick");
        eng::Transform* stick = Child(go->transform(), "JoyStick", {});
        auto* drag = stick->gameObject()->AddComponent<eng::FingerDrag>();
        drag->SetEnabled(false);
        stick->gameObject()->AddComponent<eng::RevertTransform>();
        auto* j = go->AddComponent<JoystickHandle>();
        // Unlike the lever, the joystick is told which child is its moving part. Its rest pose is
        // the unrotated one, so no angle is set.
        j->joystickTr = stick;
        return j;
    }

    void Frame(int n = 1, float dt = kDt) {
        for (int i = 0; i < n; ++i) world.Tick(dt);
    }
    /// Frames until `seconds` have passed.
    void Seconds(float seconds, float dt = kDt) { Frame(static_cast<int>(seconds / dt + 0.5f), dt); }

    float HandZ() const { return hand->transform()->localPosition().z; }
    // Wrapped around zero, so a small negative turn reads as -10 and not 350. Differences between
    // two readings can still cross the seam at 180, so take them with DeltaAngle.
    float ShaftZAngle() const { return eng::Mathf::WrapAngle180(shaft->transform()->localEulerAngles().z); }
    // The cast is unchecked and holds because the constructor fills the hand's list with TestTool
    // objects. A test that adds another kind of tool must not call this while that tool is
    // selected.
    TestTool* ActiveTool() const { return static_cast<TestTool*>(hand->SelectedHand()); }

    // Declared first, so it exists before the constructor body creates any object and is destroyed
    // after the other members.
    eng::World world;
    eng::LogCapture log;
    // The pointers from here on do not own what they point to. They are valid only while the world
    // and the object in question live.
    eng::Transform* root = nullptr;
    eng::GameObject* shaftGo = nullptr;
    MainShaft* shaft = nullptr;
    DiggerArm* primal = nullptr;
    DiggerArm* secondary = nullptr;
    Hand* hand = nullptr;
    eng::Transform *minXZ = nullptr, *maxXZ = nullptr, *minY = nullptr, *maxY = nullptr;
    eng::Transform* pickUpPoint = nullptr;
    std::vector<TestTool*> tools;
    std::vector<eng::GameObject*> hints;
    IndicatorManager* indicators = nullptr;
    LeverHandle* lever = nullptr;
    JoystickHandle* joystick = nullptr;
    Digger* digger = nullptr;
    SimpleDiggerInput* input = nullptr;
};

/// A test with one rig in its own world.
class RigFixture : public ::testing::Test, public Rig {};

}  // namespace test
