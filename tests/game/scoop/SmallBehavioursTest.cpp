// The spare-tool box turning with the stages, the volume that frees carried
// lumps, and the lump counter's threshold of 50.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/flow/StageManager.h"
#include "game/fx/HandAmountChecker.h"
#include "game/fx/HandsBox.h"
#include "game/fx/ParentSetter.h"
#include "game/tools/CollactableRock.h"

using namespace eng;

namespace {

// Checks three small behaviours, each in a world of its own. The box is driven by raising the
// stage events and ticking through its turn, whereas the parent setter and the counter get their
// trigger reports by direct call and answer within it. Lumps come from one helper that can leave
// out the rock component, which gives the tests an object that must be ignored.
constexpr float kDt = 1.0f / 60.0f;

// Ticks until the summed time reaches the given seconds, so passing one frame length runs exactly
// one tick.
void Frames(World& world, float seconds) {
    for (float t = 0; t < seconds; t += kDt) world.Tick(kDt);
}

BoxCollider* Lump(bool collectable = true) {
    GameObject* l = GameObject::Create("Lump");
    auto* col = l->AddComponent<BoxCollider>();
    l->AddComponent<Rigidbody>()->isKinematic = true;
    if (collectable) l->AddComponent<CollactableRock>();
    return col;
}

// Samples both turns partway and after their end, so that the easing is checked along with the
// final angles.
TEST(HandsBoxTurn, OpensWhenAStageEndsAndClosesWhenTheNextStarts) {
    World world;
    LogCapture log;  // without a stage list the sequencer only complains; its events are what counts
    auto* stages = GameObject::Create("StageManager")->AddComponent<StageManager>();
    GameObject* box = GameObject::Create("HandsBox");
    GameObject* lid = GameObject::Create("Lid");
    lid->transform()->SetParent(box->transform());
    box->AddComponent<HandsBox>();
    Frames(world, kDt);

    stages->OnStageEnd.Raise();
    Frames(world, 1.0f);
    const float midOpen = Quaternion::Angle(lid->transform()->localRotation(), Quaternion::identity());
    EXPECT_GT(midOpen, 5.0f);
    EXPECT_LT(midOpen, 89.0f);
    // Brings the total to 2.2 seconds, by when the lid must rest at 90 degrees.
    Frames(world, 1.2f);
    EXPECT_NEAR(Quaternion::Angle(lid->transform()->localRotation(), Quaternion::Euler(90, 0, 0)), 0.0f, 0.1f);

    stages->OnStageStart.Raise();
    // Half of the closing time: a sixteenth of 90 degrees is about 5.6, leaving some 84, hence the
    // bound of 80.
    Frames(world, 2.0f);
    // An in-quart ease has covered only (1/2)^4 of the way at half time.
    const float left = Quaternion::Angle(lid->transform()->localRotation(), Quaternion::identity());
    EXPECT_GT(left, 80.0f);
    Frames(world, 2.1f);
    EXPECT_NEAR(Quaternion::Angle(lid->transform()->localRotation(), Quaternion::identity()), 0.0f, 0.1f);
}

// The carrier stands away from the origin, so a lump that kept its local position on being freed
// would end up at (0, 1, 0) and not at (1, 3, 3).
TEST(ParentSetterVolume, FreesCarriedLumpsAndLeavesOthers) {
    World world;
    GameObject* carrier = GameObject::Create("Bucket");
    carrier->transform()->SetPosition({1, 2, 3});
    BoxCollider* lump = Lump();
    lump->transform()->SetParent(carrier->transform(), false);
    lump->transform()->SetLocalPosition({0, 1, 0});
    BoxCollider* stone = Lump(false);
    stone->transform()->SetParent(carrier->transform(), false);
    auto* setter = GameObject::Create("Catcher")->AddComponent<ParentSetter>();
    setter->OnTriggerEnter(lump);
    setter->OnTriggerEnter(stone);
    EXPECT_EQ(lump->transform()->parent(), nullptr);
    EXPECT_EQ(lump->transform()->position(), (Vector3{1, 3, 3})) << "it keeps its place";
    EXPECT_EQ(stone->transform()->parent(), carrier->transform());
}

// The full flag depends on the direction as well as the count: reaching 50 by an entry sets it,
// while coming down to 50 by an exit clears it.
TEST(HandAmountCheckerCount, FiftyInsideReadsFullOnEntryAndEmptyOnAnExitToFifty) {
    World world;
    auto* checker = GameObject::Create("Checker")->AddComponent<HandAmountChecker>();
    Frames(world, kDt);
    std::vector<BoxCollider*> lumps;
    for (int i = 0; i < 51; ++i) lumps.push_back(Lump());
    for (int i = 0; i < 49; ++i) checker->OnTriggerEnter(lumps[i]);
    // A repeated lump and an object without the rock component both leave the count at 49, so
    // neither can trip the threshold early.
    checker->OnTriggerEnter(lumps[0]);  // counted once
    checker->OnTriggerEnter(Lump(false));
    EXPECT_EQ(checker->count(), 49);
    EXPECT_FALSE(checker->IsFull());
    checker->OnTriggerEnter(lumps[49]);
    EXPECT_TRUE(checker->IsFull()) << "the 50th entry";
    checker->OnTriggerEnter(lumps[50]);
    checker->OnTriggerExit(lumps[50]);
    EXPECT_EQ(checker->count(), 50);
    EXPECT_FALSE(checker->IsFull()) << "an exit that leaves 50 clears it";
    // This lump has already left, so a second exit must not take the count down to 49.
    checker->OnTriggerExit(lumps[50]);  // not inside any more
    EXPECT_EQ(checker->count(), 50);
}

}  // namespace
