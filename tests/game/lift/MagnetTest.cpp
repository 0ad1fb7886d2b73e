#include "LiftFixture.h"

#include "engine/tween/Tween.h"

namespace lift {
namespace {

struct MagnetTest : LiftSite {
    Magnet* magnet = MakeTool<Magnet>({0, 3, 0});
    Transform* anchor = magnet->MovableObjectAnchor();
    // In the reach volume (y 1.6 to 2.8), held still so only the magnet moves it.
    MovableObject* pipe = MakeObject("MovableObjectPipe", {0, 1.9f, 0});
    int picks = 0;

    MagnetTest() {
        pipe->SetIsPlaced(false);
        pipe->OnPicked.Add([this](MovableObject*) { ++picks; });
        Frame();
    }
};

TEST_F(MagnetTest, SwitchedOnItGrabsOnTheNextStepAndEasesTheLoadToTheAnchorInHalfASecond) {
    ASSERT_NE(anchor, nullptr);
    ASSERT_NE(magnet->MagnetRigidbody(), nullptr);
    LogCapture log;
    Frame();
    EXPECT_TRUE(magnet->IsMovableObjectInRange());
    EXPECT_FALSE(magnet->IsHoldingObject()) << "off, it only notes what is in reach";

    Switch(magnet, true);
    EXPECT_TRUE(log.Contains(" isCraneClosed True"));
    EXPECT_FALSE(magnet->IsHoldingObject()) << "the grab waits for a physics step";
    Frame();
    ASSERT_TRUE(magnet->IsHoldingObject());
    EXPECT_EQ(pipe->transform()->parent(), anchor);
    EXPECT_TRUE(pipe->Body()->isKinematic);
    EXPECT_TRUE(pipe->isPicked);
    EXPECT_EQ(picks, 1);
    EXPECT_TRUE(log.Contains("Crane: Grabbed object -> MovableObjectPipe"));

    // OutQuad from 0.5 m under the anchor (the world position is kept when
    // hung on it) to the offset 0.3 m under it; the grab's frame has stepped
    // the ease once: t = 0.04, eased 0.0784.
    EXPECT_NEAR(pipe->transform()->localPosition().y, -0.5f + 0.2f * 0.0784f, 2e-3f);
    Seconds(0.24f);  // t = 0.52, eased 0.7696
    EXPECT_NEAR(pipe->transform()->localPosition().y, -0.5f + 0.2f * 0.7696f, 2e-3f);
    Seconds(0.3f);
    EXPECT_NEAR(pipe->transform()->localPosition().y, -0.3f, 1e-4f);
    EXPECT_FALSE(Tween::IsTweening(pipe->transform()));
}

TEST_F(MagnetTest, SwitchedOffItDropsTheLoadWithoutPickOrUnpickEvents) {
    Switch(magnet, true);
    Seconds(0.2f);  // mid-ease
    ASSERT_TRUE(magnet->IsHoldingObject());
    ASSERT_TRUE(Tween::IsTweening(pipe->transform()));
    LogCapture log;
    Switch(magnet, false);
    EXPECT_FALSE(magnet->IsHoldingObject());
    EXPECT_EQ(pipe->transform()->parent(), nullptr);
    EXPECT_FALSE(pipe->Body()->isKinematic);
    EXPECT_FALSE(pipe->isPicked);
    EXPECT_EQ(picks, 1);
    EXPECT_TRUE(log.Contains(" isCraneClosed False"));
    EXPECT_TRUE(log.Contains("Crane: Released object -> MovableObjectPipe"));
    // The unfinished ease dies with the grab; left running it would drag the
    // detached load towards the offset taken as a world position.
    EXPECT_FALSE(Tween::IsTweening(pipe->transform()));
}

TEST_F(MagnetTest, OnAndCarryingItIgnoresOtherObjectsAndNeverTakesPlacedOnes) {
    MovableObject* placed = MakeObject("MovableObjectPlaced", {0.3f, 1.9f, 0.3f});  // placed from creation
    Switch(magnet, true);
    Frame();
    ASSERT_EQ(magnet->CurrentMovableObject(), pipe->gameObject());
    MovableObject* crate = MakeObject("MovableObjectCrate", {-0.3f, 1.8f, -0.3f});
    crate->SetIsPlaced(false);
    Seconds(0.2f);
    EXPECT_EQ(magnet->CurrentMovableObject(), pipe->gameObject());
    EXPECT_EQ(crate->transform()->parent(), nullptr);
    EXPECT_FALSE(crate->isPicked);

    // Empty again, it takes the unplaced crate on the next step, never the placed one.
    Switch(magnet, false);
    pipe->SetIsPlaced(true);  // as if it had landed in an area
    Switch(magnet, true);
    Seconds(0.1f);
    EXPECT_EQ(magnet->CurrentMovableObject(), crate->gameObject());
    EXPECT_EQ(placed->transform()->parent(), nullptr);
}

TEST_F(MagnetTest, TheSolidFaceAndTheEffectShowOnlyWhileOn) {
    auto& face = FieldOf<Ref<Collider>>(magnet, "Magnet", "craneCollider");
    auto& effect = FieldOf<Ref<GameObject>>(magnet, "Magnet", "magnetParticleEffect");
    EXPECT_FALSE(face->enabled());
    EXPECT_FALSE(effect->activeSelf());
    Switch(magnet, true);
    EXPECT_TRUE(face->enabled());
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_TRUE(magnet->IsCraneClosed());
    EXPECT_FALSE(magnet->IsActive()) << "the magnet's state is isCraneClosed, not IsActive";
    Switch(magnet, false);
    EXPECT_FALSE(face->enabled());
    EXPECT_FALSE(effect->activeSelf());
}

TEST_F(MagnetTest, TheSwitchCompletesAFrameLaterAndTheShaftAngleSuitsTheMagnet) {
    int done = 0;
    magnet->StartSequence(magnet->SetActionCoroutine(true, [&] { ++done; }));
    EXPECT_EQ(done, 0);
    Frame();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(magnet->GetMainShaftLocalAngle(), Vector3(0, 0, -20));
}

}  // namespace
}  // namespace lift
