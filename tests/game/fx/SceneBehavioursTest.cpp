/*
 * Ticks small scene behaviours in a World and compares transforms and line points with values
 * worked out from elapsed time. They cover easing back to a start rotation, steady spinning, a
 * tweened back-and-forth move and lines that follow two transforms. Several behaviours take their
 * reference state on the first tick or on enabling, so the order of setup, enabling and Frames
 * matters in each test.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
#include "engine/tween/Tween.h"
#include "game/fx/LineRenderersController.h"
#include "game/fx/LocalMoveAnimation.h"
#include "game/fx/LookAt.h"
#include "game/fx/Rotetar.h"

using namespace eng;

namespace {

struct SceneBehavioursTest : testing::Test {
    SceneBehavioursTest() { Log::SetQuiet(true); }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) world.Tick(dt);
    }
    World world;
};

float AngleFrom(Transform* t, Quaternion q) { return Quaternion::Angle(t->localRotation(), q); }

TEST_F(SceneBehavioursTest, LookAtEasesBackOnlyBeyondItsThreshold) {
    struct Case {
        const char* what;
        bool hasTarget;
        float distance;
        bool eases;
    };
    // Both objects start at the origin and the target moves along x, so distance is the exact gap.
    // 3.0 must not ease and 3.01 must, which makes the comparison strict.
    for (Case c : {Case{"exactly at the threshold", true, 3.0f, false}, Case{"just beyond", true, 3.01f, true},
                   Case{"well within", true, 1.0f, false}, Case{"no target", false, 10.0f, false}}) {
        SCOPED_TRACE(c.what);
        GameObject* go = GameObject::Create("Lamp");
        auto* look = go->AddComponent<LookAt>();
        Transform* target = GameObject::Create("Hand")->transform();
        target->SetPosition({c.distance, 0, 0});
        if (c.hasTarget) look->SetDireciton(target);
        // This tick has to come before the turn below, or the turned pose would be taken as the
        // start rotation and there would be nothing to ease back.
        Frames(1);  // its start rotation: the identity
        go->transform()->SetLocalEulerAngles({0, 90, 0});  // something else turned it
        Frames(1);
        float left = AngleFrom(go->transform(), look->StartLocalRotation());
        if (c.eases) {
            // One frame must take off more than a degree of the 90, and two further seconds must
            // bring it within half a degree.
            EXPECT_LT(left, 90.0f - 1.0f);
            Frames(120);
            EXPECT_LT(AngleFrom(go->transform(), look->StartLocalRotation()), 0.5f);
        } else {
            EXPECT_NEAR(left, 90.0f, 1e-3);
        }
        Destroy(go);
        Destroy(target->gameObject());
    }
}

TEST_F(SceneBehavioursTest, RotetarTurnsItsSpeedPerSecondAboutZAtAnyFrameRate) {
    for (float fps : {20.0f, 60.0f, 144.0f}) {
        SCOPED_TRACE(fps);
        GameObject* go = GameObject::Create("Beacon");
        // The x and y tilt shows that the spin adds to z alone and leaves the other two angles as
        // they were.
        go->transform()->SetLocalEulerAngles({30, 40, 0});
        go->AddComponent<Rotetar>();  // 5 degrees a second by default
        // Two seconds at each rate: 40, 120 and 288 frames. Adding 0.5 rounds to nearest before
        // the cast cuts off the fraction. At 5 degrees a second that gives 10 degrees.
        Frames(static_cast<int>(fps * 2 + 0.5f), 1.0f / fps);
        Vector3 e = go->transform()->localEulerAngles();
        EXPECT_NEAR(e.z, 10.0f, 0.05f);
        EXPECT_NEAR(e.x, 30.0f, 0.05f);
        EXPECT_NEAR(e.y, 40.0f, 0.05f);
        Destroy(go);
    }
}

TEST_F(SceneBehavioursTest, LocalMoveAnimationRestartsFromRestAfterADisable) {
    GameObject* go = GameObject::Create("Sign");
    go->transform()->SetLocalPosition({1, 2, 3});
    auto* move = go->AddComponent<LocalMoveAnimation>();  // linear, one second each way
    move->localTranslateAmount = {0, 1, 0};
    // Enabled again so the fields set above take part, as a scene's would.
    move->SetEnabled(false);
    move->SetEnabled(true);
    // Half of the one-second way out: 2 + 0.5 = 2.5.
    Frames(30);
    EXPECT_NEAR(go->transform()->localPosition().y, 2.5f, 0.03f);
    // Now 1.5 s in: up to 3 after one second, then half a second back down, which is 2.5 again.
    Frames(60);  // past the end: on its way back
    EXPECT_NEAR(go->transform()->localPosition().y, 2.5f, 0.03f);
    move->SetEnabled(false);
    Vector3 stopped = go->transform()->localPosition();
    Frames(10);
    EXPECT_EQ(go->transform()->localPosition(), stopped);  // stays where it stopped
    move->SetEnabled(true);
    EXPECT_EQ(go->transform()->localPosition(), (Vector3{1, 2, 3}));  // back at rest at once
    // A quarter of a second from rest gives 2 + 0.25 = 2.25.
    Frames(15);
    EXPECT_NEAR(go->transform()->localPosition().y, 2.25f, 0.03f);  // from rest, not from where it stopped
}

TEST_F(SceneBehavioursTest, LocalMoveAnimationsOfOneNameMadeInOneFrameStopTogether) {
    // Disabling and enabling happen in the same frame as creation, so objects made without a tick
    // between them start their tweens in one frame and share an ID.
    auto make = [](Vector3 at) {
        GameObject* go = GameObject::Create("Flag");
        go->transform()->SetLocalPosition(at);
        auto* m = go->AddComponent<LocalMoveAnimation>();
        m->localTranslateAmount = {1, 0, 0};
        m->SetEnabled(false);
        m->SetEnabled(true);
        return m;
    };
    LocalMoveAnimation* a = make({0, 0, 0});
    LocalMoveAnimation* b = make({0, 0, 5});
    Frames(5);
    LocalMoveAnimation* c = make({0, 0, 10});  // a later frame: a tag of its own
    EXPECT_EQ(a->ID(), b->ID());
    EXPECT_NE(a->ID(), c->ID());
    Frames(5);
    // At this point a and b have run ten frames and c five. After ten more, c is at 15/60 of its
    // way out, still moving towards larger x, so the comparison below cannot be upset by its
    // return.
    a->SetEnabled(false);
    float bStopped = b->transform()->localPosition().x;
    float cBefore = c->transform()->localPosition().x;
    Frames(10);
    EXPECT_EQ(b->transform()->localPosition().x, bStopped);  // its tween went with a's
    EXPECT_GT(c->transform()->localPosition().x, cBefore);
}

TEST_F(SceneBehavioursTest, LinesFollowTheirEndsAtThePhysicsRate) {
    Transform* from = GameObject::Create("Boom")->transform();
    Transform* to = GameObject::Create("Stick")->transform();
    to->SetPosition({0, 0, 4});
    GameObject* hoseGo = GameObject::Create("Hose");
    // The hose object stands away from the origin and starts in local space, so the expected
    // points hold only if the controller switches the line to world space.
    hoseGo->transform()->SetPosition({10, 0, 0});
    auto* hose = hoseGo->AddComponent<LineRenderer>();
    hose->useWorldSpace = false;
    auto* broken = GameObject::Create("Broken")->AddComponent<LineRenderer>();
    auto* lines = GameObject::Create("Hoses")->AddComponent<LineRenderersController>();
    lines->lineRenderers.push_back({hose, from, to});
    lines->lineRenderers.push_back({broken, from, nullptr});  // skipped, the others still follow
    Frames(1, 0.005f);
    EXPECT_TRUE(hose->useWorldSpace);
    ASSERT_EQ(hose->positionCount(), 2);
    EXPECT_EQ(hose->GetPosition(1), (Vector3{0, 0, 4}));
    EXPECT_EQ(broken->positionCount(), 0);

    to->SetPosition({0, 3, 4});
    // Frames shorter than a physics step: no step, no change, until the step comes.
    int frames = 0;
    // The cap of ten frames, 0.05 s, makes a line that stops following fail the checks below
    // instead of looping forever.
    while (hose->GetPosition(1) == Vector3{0, 0, 4} && frames < 10) {
        Frames(1, 0.005f);
        ++frames;
    }
    // A line updated every frame would leave the loop after one tick; two or more show that the
    // change waited for a physics step.
    EXPECT_GE(frames, 2);
    EXPECT_EQ(hose->GetPosition(1), (Vector3{0, 3, 4}));
    EXPECT_EQ(hose->GetPosition(0), Vector3{});
}

}  // namespace
