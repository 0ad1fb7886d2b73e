/*
 * Checks the component that turns an object back to a target rotation after Revert is called. The
 * fixture makes a lever at -35 degrees, whose pose becomes the target, and tests then choose a new
 * target and follow the angle that is left. They cover where the target comes from, the easing and
 * its end, and that the result does not depend on the frame time.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/input/RevertTransform.h"
#include "InputFixture.h"

using namespace eng;

namespace {

class RevertTransformTest : public test::InputFixture {
protected:
    // The lever is turned before the component is added, because the component records the pose it
    // finds as its target.
    RevertTransformTest() {
        go = GameObject::Create("Lever");
        go->transform()->SetLocalEulerAngles({-35, 0, 0});
        revert = go->AddComponent<RevertTransform>();
        Frame();
    }
    float AngleToTarget() const { return Quaternion::Angle(go->transform()->localRotation(), revert->targetRotation); }

    GameObject* go = nullptr;
    RevertTransform* revert = nullptr;
};

TEST_F(RevertTransformTest, TargetIsTheRestPoseAtCreationOrTheDesignersAngles) {
    EXPECT_NEAR(Quaternion::Angle(revert->targetRotation, Quaternion::Euler(-35, 0, 0)), 0.0f, 1e-3);
    auto* go2 = GameObject::Create("Set");
    // The object is inactive while the component is added, so the fields can be set before it
    // wakes. Otherwise it would have recorded the current pose already.
    go2->SetActive(false);
    auto* set = go2->AddComponent<RevertTransform>();
    set->recordOnAwake = false;
    set->targetEulerAngles = {35, 0, 0};
    go2->SetActive(true);
    EXPECT_NEAR(Quaternion::Angle(set->targetRotation, Quaternion::Euler(35, 0, 0)), 0.0f, 1e-3);
}

TEST_F(RevertTransformTest, EasesDownToTheTargetAndStopsThere) {
    revert->SetTargetRotation(Quaternion::Euler(35, 0, 0));
    Frame(3);
    EXPECT_NEAR(AngleToTarget(), 70.0f, 1e-3);  // nothing moves until told
    revert->Revert();
    float previous = AngleToTarget();
    int frames = 0;
    // The cap ends the loop if the component never reports that it is done.
    while (revert->reverting() && frames < 200) {
        Frame();
        float now = AngleToTarget();
        EXPECT_LT(now, previous);
        previous = now;
        ++frames;
    }
    EXPECT_FALSE(revert->reverting());
    // An exact match: the last step lands on the target itself and does not stop just short of it.
    EXPECT_EQ(go->transform()->localRotation(), revert->targetRotation);
    // Damping 10: the remaining 70 degrees shrink by e^-0.5 per 0.05 s frame
    // until the rotations read as equal (about 0.16 degrees): 13 frames.
    EXPECT_GE(frames, 12);
    // After 12 frames about 0.17 degrees are left and after 13 about 0.11, with one frame of slack
    // either way.
    EXPECT_LE(frames, 14);
    // Moves the lever 35 degrees off the target, so a revert that was still running would show at
    // once.
    go->transform()->SetLocalEulerAngles({0, 0, 0});
    Frame(2);
    EXPECT_NEAR(Mathf::WrapAngle180(go->transform()->localEulerAngles().x), 0.0f, 1e-3);  // stopped for good
}

// One step of 0.1 s and ten of 0.01 s must leave the same angle. With damping 10 that is 70 times
// e^-1, about 25.8 degrees.
TEST_F(RevertTransformTest, SameCurveAtAnyFrameTime) {
    revert->SetTargetRotation(Quaternion::Euler(35, 0, 0));
    revert->Revert();
    world.Tick(0.1f);
    float coarse = AngleToTarget();
    go->transform()->SetLocalEulerAngles({-35, 0, 0});
    revert->Revert();
    for (int i = 0; i < 10; ++i) world.Tick(0.01f);
    EXPECT_NEAR(AngleToTarget(), coarse, 0.05f);
    EXPECT_NEAR(coarse, 70.0f * std::exp(-1.0f), 0.05f);
}

}  // namespace
