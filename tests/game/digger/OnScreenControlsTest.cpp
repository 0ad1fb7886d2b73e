/*
 * Drives the on-screen controls of an excavator built in code and checks what reaches its joints,
 * the two stick models and the status button. OnScreenRig adds two Joystick widgets, the stick
 * models and a UIDiggerInputController to the shared Rig, and the tests raise the widgets' press,
 * value and release events by hand in place of real touches. From there the controller passes
 * values on to the joints and models, provided it is active and the widget has been pressed. The
 * digger state set through SetMode also decides whether the vertical stick may move and what the
 * status button shows. The FullButton tests at the end need no rig, just a world and one button.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Joystick.h"
#include "game/digger/CircleJoyStick.h"
#include "game/digger/FullButton.h"
#include "game/digger/JoyStickVertical.h"
#include "game/digger/UIDiggerInputController.h"
#include "game/sites/Container.h"
#include "game/sites/ContainerManager.h"
#include "game/sites/FillArea.h"
#include "game/sites/FillAreaManager.h"
#include "game/sites/TriggerTarget.h"
#include "game/terrain/SingleDeformer.h"
#include "game/ui/FillBar.h"
#include "tests/game/digger/RigFixture.h"

using namespace eng;
using Mode = FullButton::ButtonMode;
using test::Rig;

namespace {

/// A status button as the stick models carry it: a light, "Button" with two materials, "Locked".
FullButton* MakeButton(Transform* parent) {
    Transform* t = Rig::Child(parent, "FullButton", {});
    Rig::Child(t, "Light", {})->gameObject()->AddComponent<Light>();
    auto* renderer = Rig::Child(t, "Button", {})->gameObject()->AddComponent<MeshRenderer>();
    // Two separate material instances, so a colour set on one does not show on the other, nor on a
    // button built by another call.
    renderer->SetSharedMaterials({std::make_shared<Material>(), std::make_shared<Material>()});
    Rig::Child(t, "Locked", {});
    // The component goes on after its three children, so they are there to be found whenever it
    // looks them up.
    return t->gameObject()->AddComponent<FullButton>();
}

/// The rig with the on-screen scheme beside its Digger, both widgets and both stick models.
struct OnScreenRig : Rig {
    UIDiggerInputController* controller = nullptr;
    Joystick* vertical = nullptr;
    Joystick* circle = nullptr;
    JoyStickVertical* verticalModel = nullptr;
    CircleJoyStick* circleModel = nullptr;
    // The circular stick's skinned mesh; its blend shape weights are how a test reads which way
    // the boot bends.
    SkinnedMeshRenderer* boot = nullptr;

    // With sites, the scene also gets one container and one hole with their managers, so that a
    // test can raise the events that end a job. The joint and stick tests do without them.
    explicit OnScreenRig(bool withSites = false) {
        if (withSites) {
            GameObject* containers = GameObject::Create("Containers");
            Child(containers->transform(), "Bed", {})->gameObject()->AddComponent<Container>();
            containers->AddComponent<ContainerManager>();
            GameObject::Create("Hole")->AddComponent<FillArea>()->capacity = 1;
            // Both managers are created after the objects they look after, so a search made while
            // a manager starts up can already find them.
            GameObject::Create("Holes")->AddComponent<FillAreaManager>();
        }
        vertical = GameObject::Create("VerticalWidget")->AddComponent<Joystick>();
        circle = GameObject::Create("CircleWidget")->AddComponent<Joystick>();
        GameObject* v = GameObject::Create("VerticalStick");
        Child(v->transform(), "Arm", {});
        Transform* lo = Child(v->transform(), "MinRot", {});
        Transform* hi = Child(v->transform(), "MaxRot", {});
        // The ends lie 60 degrees apart, far more than the 0.01 degrees the snapping test
        // tolerates, so one end cannot pass for the other.
        lo->SetLocalEulerAngles({-30, 0, 0});
        hi->SetLocalEulerAngles({30, 0, 0});
        MakeButton(v->transform());
        verticalModel = v->AddComponent<JoyStickVertical>();
        // Set by hand after the component is added but before the first frame at the end of this
        // constructor, so per-frame code does not meet null ends.
        verticalModel->minRot = lo;
        verticalModel->maxRot = hi;

        GameObject* c = GameObject::Create("CircleStick");
        Child(c->transform(), "Arm", {});
        boot = Child(c->transform(), "Boot", {})->gameObject()->AddComponent<SkinnedMeshRenderer>();
        auto mesh = std::make_shared<Mesh>();
        mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        // Four shapes, one for each of the right, left, down and up keys. A shape lists one offset
        // per vertex, hence three entries. The tests read the weights and not the deformed
        // vertices, so moving just the first vertex is enough.
        for (int i = 0; i < 4; ++i) mesh->AddBlendShape({"shape" + std::to_string(i), {{0, 0, 0.1f}, {}, {}}, {}});
        boot->SetSharedMesh(mesh);
        circleModel = c->AddComponent<CircleJoyStick>();

        // The base constructor leaves the root active. It is switched off here so that the
        // controller has its widgets and models before it is enabled; with the root active it
        // would start with null references.
        root->gameObject()->SetActive(false);
        controller = root->gameObject()->AddComponent<UIDiggerInputController>();
        controller->verticalJoystick = vertical;
        controller->circleJoystick = circle;
        controller->ThreeDVerticalJoystick = verticalModel;
        controller->ThreeDCircleJoystick = circleModel;
        root->gameObject()->SetActive(true);
        // Runs the first frame, so a test begins after the start-up work, including the hiding of
        // both widgets.
        Frame();
    }
    /// One frame with the circular widget held at `v`.
    void HoldCircle(Vector2 v, int frames = 1) {
        // The value is raised again before each tick, as a held widget would do. No press is
        // raised here, so a test that expects movement must raise OnPressed first.
        for (int i = 0; i < frames; ++i) {
            circle->OnValue.Raise(v);
            Frame();
        }
    }
};

TEST(OnScreenControls, WidgetsHideOnTheFirstFrameAndWhenTheTruckIsFullOrTheLastHoleFilled) {
    struct Case {
        // The lambdas capture nothing, which lets them be plain function pointers. They therefore
        // look their target up in the scene, where the rig has put exactly one container and one
        // hole.
        const char* what;
        void (*finish)();
    } cases[] = {
        {"full truck", [] { FindObjectOfType<Container>()->OnContainerFull.Raise(); }},
        {"last hole", [] { FindObjectOfType<FillArea>()->OnComplate.Raise(); }},
    };
    for (const Case& c : cases) {
        // A fresh rig per case, as the first ending leaves the widgets hidden and the job over.
        OnScreenRig rig(true);
        EXPECT_FALSE(rig.vertical->gameObject()->activeSelf()) << c.what;
        EXPECT_FALSE(rig.circle->gameObject()->activeSelf()) << c.what;
        // Shows the circular widget first. Without this step it would still be hidden from the
        // first frame, and the check after the ending would pass even if the event did nothing.
        rig.controller->SetActive(true);
        EXPECT_TRUE(rig.circle->gameObject()->activeSelf()) << c.what;
        c.finish();
        EXPECT_FALSE(rig.vertical->gameObject()->activeSelf()) << c.what;
        EXPECT_FALSE(rig.circle->gameObject()->activeSelf()) << c.what;
    }
}

TEST(OnScreenControls, CircularWidgetMovesJointsOnlyBeyondTheDeadBand) {
    OnScreenRig rig;
    rig.controller->IsActive = true;
    rig.controller->SetActive(true);
    rig.circle->OnPressed.Raise();
    // Starting poses, so that the checks measure change and do not depend on where the rig was
    // built.
    float shaft0 = rig.ShaftZAngle(), hand0 = rig.HandZ();
    // Exactly 0.7 on both axes still counts as inside the dead band, and ten frames would let even
    // a slow drift show.
    rig.HoldCircle({0.7f, 0.7f}, 10);
    EXPECT_NEAR(rig.ShaftZAngle(), shaft0, 1e-4f);
    EXPECT_NEAR(rig.HandZ(), hand0, 1e-5f);
    // The model's value runs from 0 to 1 where the widget's runs from -1 to 1: (0.7 + 1) / 2 =
    // 0.85. The angles expected below follow from it: 80 to 100 gives 97 degrees, and 190 to 170
    // gives 173.
    EXPECT_NEAR(rig.circleModel->CurrentValue().x, 0.85f, 1e-5f) << "the model still follows";
    Quaternion expected = Quaternion::Euler(180, Mathf::Lerp(80, 100, 0.85f), Mathf::Lerp(190, 170, 0.85f));
    EXPECT_LT(Quaternion::Angle(rig.circleModel->TargetArm()->localRotation(), expected), 0.01f);

    // Just past the band the value counts in full, not as the distance from the band's edge: 10.65
    // degrees in one second is 0.71 of 15 degrees per second. With y at 0 the hand has to stay
    // where it was.
    rig.HoldCircle({0.71f, 0}, 50);  // one second
    // DeltaAngle takes the short way round, so crossing the 180 degree seam cannot spoil the
    // result. The absolute value leaves the direction of the swing unchecked.
    float swung = std::fabs(Mathf::DeltaAngle(shaft0, rig.ShaftZAngle()));
    EXPECT_NEAR(swung, 10.65f, 0.05f);
    EXPECT_NEAR(rig.HandZ(), hand0, 1e-5f);
    EXPECT_EQ(rig.controller->Values().swingValue, 0.71f);
}

TEST(OnScreenControls, NothingMovesWhileInactiveNorWithoutAPress) {
    // Movement needs both an active controller and a press. Each pass leaves out one of the two,
    // so neither can be enough by itself.
    for (bool active : {false, true}) {
        OnScreenRig rig;
        rig.controller->IsActive = active;
        float shaft0 = rig.ShaftZAngle();
        if (!active) rig.circle->OnPressed.Raise();  // held but inactive; active but never pressed
        Vector2 atRest = rig.circleModel->CurrentValue();
        rig.HoldCircle({1, 1}, 10);
        // The vertical widget is not pressed in either pass, so its model must stay at its resting
        // 0.5 even while the controller is active.
        rig.vertical->OnValue.Raise({0, 1});
        EXPECT_NEAR(rig.ShaftZAngle(), shaft0, 1e-4f) << "active " << active;
        EXPECT_EQ(rig.circleModel->CurrentValue().x, atRest.x) << "active " << active;
        EXPECT_EQ(rig.verticalModel->CurrentValue(), 0.5f) << "active " << active;
    }
}

TEST(OnScreenControls, VerticalStickIgnoresItsWidgetWhileTheLoadMayNotMove) {
    for (DiggerState state : {DiggerState::CanEmpty, DiggerState::CannDrop, DiggerState::CanDig}) {
        // A new rig for each state, so the vertical model starts from 0.5 and any other value
        // means that it moved.
        OnScreenRig rig;
        rig.controller->IsActive = true;
        rig.controller->SetMode(state);
        // The controller is active and the widget pressed, which leaves the digger state as the
        // one thing that can hold the stick back. CanDig is the control case that shows the same
        // input does move it.
        rig.vertical->OnPressed.Raise();
        rig.vertical->OnValue.Raise({0, 1});
        bool moved = rig.verticalModel->CurrentValue() != 0.5f;
        EXPECT_EQ(moved, state == DiggerState::CanDig) << static_cast<int>(state);
    }
}

TEST(OnScreenControls, ReleasingTheVerticalStickSnapsToTheNearerEnd) {
    struct Case {
        float at, snapped;
        bool raised;
    } cases[] = {{0.49f, 0, false}, {0.5f, 1, true}, {0.9f, 1, true}};
    for (const Case& c : cases) {
        OnScreenRig rig;
        std::vector<bool> snaps;
        rig.verticalModel->OnSnapping = [&](bool atMax) { snaps.push_back(atMax); };
        rig.vertical->OnPressed.Raise();
        // Places the model directly, so the release starts from the exact value and not from one
        // converted from the widget.
        rig.verticalModel->SetRotationByValue(c.at);
        rig.vertical->OnReleased.Raise();
        EXPECT_EQ(rig.verticalModel->CurrentValue(), c.snapped) << c.at;
        // Comparing the whole list catches a missing or a repeated callback as well as a wrong
        // flag.
        EXPECT_EQ(snaps, std::vector<bool>{c.raised}) << c.at;
        Transform* end = c.snapped == 0 ? rig.verticalModel->minRot.get() : rig.verticalModel->maxRot.get();
        EXPECT_LT(Quaternion::Angle(rig.verticalModel->TargetArm()->rotation(), end->rotation()), 0.01f) << c.at;
    }
}

TEST(OnScreenControls, BootBendsTowardsTheTilt) {
    OnScreenRig rig;
    struct Case {
        float x, y;
        float right, left, down, up;
    } cases[] = {{0.5f, 0.5f, 0, 0, 0, 0}, {1, 1, 100, 0, 0, 100}, {0, 0, 0, 100, 100, 0}, {0.75f, 0.25f, 0, 50, 0, 50}};
    // The rows share one rig, so a key bent by one row must also return to 0 in the next: right
    // goes from 100 at (1, 1) to 0 at (0, 0).
    for (const Case& c : cases) {
        rig.circleModel->SetRotation(c.x, c.y);
        EXPECT_NEAR(rig.boot->GetBlendShapeWeight(CircleJoyStick::RightKeyNo), c.right, 1e-3f) << c.x << "," << c.y;
        EXPECT_NEAR(rig.boot->GetBlendShapeWeight(CircleJoyStick::LeftKeyNo), c.left, 1e-3f) << c.x << "," << c.y;
        EXPECT_NEAR(rig.boot->GetBlendShapeWeight(CircleJoyStick::DownKeyNo), c.down, 1e-3f) << c.x << "," << c.y;
        EXPECT_NEAR(rig.boot->GetBlendShapeWeight(CircleJoyStick::UpKeyNo), c.up, 1e-3f) << c.x << "," << c.y;
    }
}

TEST(OnScreenControls, StatusButtonFollowsTheDiggerStateAndCanEmptyCallsBackFirst) {
    struct Case {
        DiggerState state;
        Mode mode;
        int callbacks;
    } cases[] = {{DiggerState::CanEmpty, Mode::FullCantMove, 1},
                 {DiggerState::CannDrop, Mode::FullCantMove, 0},
                 {DiggerState::CanDig, Mode::Empty, 0},
                 {DiggerState::CanFill, Mode::Empty, 0}};
    OnScreenRig rig;
    FullButton* button = rig.verticalModel->FullButton();
    ASSERT_NE(button, nullptr);
    for (const Case& c : cases) {
        int calls = 0;
        // Starts as a state other than CanFill, so the check on it below can pass only if the
        // callback really stored what it saw.
        DiggerState seen = DiggerState::CanDig;
        // Puts the controller in a known state before each row, so a callback that runs before the
        // new state is stored must see CanFill.
        rig.controller->SetMode(DiggerState::CanFill);
        rig.controller->SetMode(c.state, [&] {
            ++calls;
            seen = rig.controller->CurrentState();
        });
        EXPECT_EQ(button->CurrentMode(), c.mode);
        EXPECT_EQ(calls, c.callbacks);
        if (calls) {
            EXPECT_EQ(seen, DiggerState::CanFill) << "called before the state is stored";
        }
        EXPECT_EQ(rig.controller->CurrentState(), c.state);
    }
    try {
        // A value outside the states used above must raise an error that names the argument. The
        // try block is there to read paramName, which EXPECT_THROW would not give.
        rig.controller->SetMode(static_cast<DiggerState>(4));
        FAIL() << "no error";
    } catch (const ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.paramName, "state");
    }
}

TEST(FullButton, ModesLightTheButtonAndTheCurrentModeChangesNothing) {
    World world;
    FullButton* button = MakeButton(GameObject::Create("Stick")->transform());
    // One frame lets the button settle into its unlit, unlocked start before anything is checked.
    world.Tick(0.02f);
    Light* light = button->PointLight();
    Material* mat = button->BaseMaterial();
    ASSERT_TRUE(light && mat && button->LockedImage());
    EXPECT_EQ(light->intensity, 0);
    EXPECT_FALSE(button->LockedImage()->gameObject()->activeSelf());
    struct Case {
        Mode mode;
        float intensity;
        Color color;
        bool locked;
    } cases[] = {{Mode::FullCanMove, 15, Color(0, 1, 0, 1), false},
                 {Mode::FullCantMove, 15, Color(1, 0, 0, 1), true},
                 {Mode::Empty, 0, Color(1, 1, 1, 1), false}};
    // The order of the rows matters: each one differs from the row before, because setting the
    // current mode again does nothing. The last row leaves the button in Empty, which the checks
    // after the loop build on.
    for (const Case& c : cases) {
        button->SetMode(c.mode);
        EXPECT_EQ(light->intensity, c.intensity);
        EXPECT_EQ(light->color, c.color);
        EXPECT_EQ(mat->color, c.color);
        EXPECT_EQ(button->LockedImage()->gameObject()->activeSelf(), c.locked);
    }
    // 7 is an intensity that none of the modes sets (they use 0 and 15), so any rewrite of the
    // light would show.
    light->intensity = 7;
    button->SetMode(Mode::Empty);
    EXPECT_EQ(light->intensity, 7) << "the current mode again changes nothing";
    try {
        button->SetMode(static_cast<Mode>(3));
        FAIL() << "no error";
    } catch (const ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.paramName, "mode");
    }
    // The rejected mode must leave no trace: neither the stored mode nor the light has changed.
    EXPECT_EQ(button->CurrentMode(), Mode::Empty);
    EXPECT_EQ(light->intensity, 7);
}

TEST(FullButton, SetTextShowsOnlyThatCaption) {
    World world;
    FullButton* button = MakeButton(GameObject::Create("Stick")->transform());
    // SetText picks a caption by its place in this list, so the names must be added in the order
    // of the ButtonText values; Fill is at index 2.
    for (const char* n : {"Collect", "Dig", "Fill", "Full", "Load"}) button->texts.emplace_back(Rig::Child(button->transform(), n, {}));
    world.Tick(0.02f);
    button->SetText(FullButton::ButtonText::Fill);
    for (size_t i = 0; i < button->texts.size(); ++i) EXPECT_EQ(button->texts[i]->gameObject()->activeSelf(), i == 2) << i;
    // With four captions left, Load points past the end of the list, which must give an error and
    // not a read out of bounds.
    button->texts.pop_back();
    EXPECT_THROW(button->SetText(FullButton::ButtonText::Load), ArgumentOutOfRangeException);
}

}  // namespace
