/*
 * Drags a simulated mouse over a lever and checks the angles that FingerDrag gives it: degrees for
 * each pixel, limits on each axis, and the cases where it must not turn. Events are queued and
 * take effect when Frame ticks the world, so each press or move is followed by a frame. The
 * fixture's lever turns about x alone; tests that need other settings change the component before
 * they press.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/input/FingerDrag.h"
#include "engine/input/RevertTransform.h"
#include "InputFixture.h"

using namespace eng;

namespace {

class FingerDragTest : public test::InputFixture {
protected:
    FingerDragTest() {
        lever = GameObject::Create("Lever");
        drag = lever->AddComponent<FingerDrag>();
        // A lever: upward movement tilts it about local x, within its two rest positions.
        drag->verticalDegreesPerPixel = {0.5f, 0, 0};
        drag->minAngles = {-35, -180, -180};
        drag->maxAngles = {35, 180, 180};
        // One frame passes before any press, so the first drag does not fall into the component's
        // first frame.
        Frame();
    }
    // Wrapped to ±180 because the same tilt can be given as 325 or as -35, and the limits are
    // compared as signed angles.
    float AngleX() const { return Mathf::WrapAngle180(lever->transform()->localEulerAngles().x); }
    /// Presses at (500, 300), moves up by `steps` × `dy` pixels, one step a frame.
    void DragUp(int steps, float dy) {
        Vector2 p{500, 300};
        MouseDown(p);
        // The press gets a frame of its own, so the first move is measured from the press point.
        // The button is still down on return; a test that wants a new drag has to release it
        // first.
        Frame();
        for (int i = 0; i < steps; ++i) {
            p.y += dy;
            MouseMove(p);
            Frame();
        }
    }

    GameObject* lever = nullptr;
    FingerDrag* drag = nullptr;
};

TEST_F(FingerDragTest, TurnsByDegreesPerPixelAndStopsAtTheLimits) {
    DragUp(4, 10);
    // 4 steps of 10 pixels at 0.5 degrees each give 20; the next ten steps ask for far more than
    // the 15 left.
    EXPECT_NEAR(AngleX(), 20.0f, 1e-3);
    DragUp(10, 10);
    EXPECT_NEAR(AngleX(), 35.0f, 1e-3);
    MouseUp({500, 400});
    Frame();
    DragUp(20, -10);
    // 200 pixels down ask for -100 degrees, well past the lower limit even from 35.
    EXPECT_NEAR(AngleX(), -35.0f, 1e-3);
    // The other axes were not asked to turn.
    EXPECT_NEAR(Mathf::WrapAngle180(lever->transform()->localEulerAngles().y), 0.0f, 1e-3);
    EXPECT_NEAR(Mathf::WrapAngle180(lever->transform()->localEulerAngles().z), 0.0f, 1e-3);
}

TEST_F(FingerDragTest, TwoAxesFromTwoScreenDirections) {
    // A joystick: up tilts about x, right tilts about z (negatively), 30 degrees each way.
    drag->horizontalDegreesPerPixel = {0, 0, -1};
    drag->verticalDegreesPerPixel = {1, 0, 0};
    drag->minAngles = {-30, -180, -30};
    drag->maxAngles = {30, 180, 30};
    MouseDown({100, 100});
    Frame();
    MouseMove({110, 120});
    Frame();
    Vector3 e = lever->transform()->localEulerAngles();
    // The pointer moved 10 right and 20 up: 20 * 1 about x and 10 * -1 about z. The next move asks
    // for about 100 degrees on each axis and is cut to 30.
    EXPECT_NEAR(Mathf::WrapAngle180(e.x), 20.0f, 1e-3);
    EXPECT_NEAR(Mathf::WrapAngle180(e.z), -10.0f, 1e-3);
    MouseMove({200, 200});
    Frame();
    e = lever->transform()->localEulerAngles();
    EXPECT_NEAR(Mathf::WrapAngle180(e.x), 30.0f, 1e-3);
    EXPECT_NEAR(Mathf::WrapAngle180(e.z), -30.0f, 1e-3);
}

TEST_F(FingerDragTest, DisabledOrStartedOverUiDoesNotTurn) {
    drag->SetEnabled(false);
    DragUp(3, 10);
    EXPECT_NEAR(AngleX(), 0.0f, 1e-3);
    MouseUp({500, 330});
    Frame();

    drag->SetEnabled(true);
    // Makes the whole screen count as UI, so this press starts over it.
    input().SetOverUiQuery([](Vector2) { return true; });
    DragUp(3, 10);
    EXPECT_NEAR(AngleX(), 0.0f, 1e-3);
    MouseUp({500, 330});
    Frame();
    drag->ignoreStartedOverGui = false;
    DragUp(3, 10);
    // The query still answers true; with the flag off the press is taken anyway and 30 pixels give
    // 15 degrees.
    EXPECT_NEAR(AngleX(), 15.0f, 1e-3);
}

TEST_F(FingerDragTest, TurningTakesOverFromAnEasingBack) {
    auto* revert = lever->AddComponent<RevertTransform>();
    lever->transform()->SetLocalEulerAngles({30, 0, 0});
    // Starts an easing back from 30 degrees. The drag below turns the lever by one degree only,
    // which is already enough to end it.
    revert->Revert();
    DragUp(1, 2);
    EXPECT_FALSE(revert->reverting());
}

}  // namespace
