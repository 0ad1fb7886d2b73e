/*
 * Follows lumps into holes and piles: a hole counts them, works its deformer and completes at
 * capacity, a manager waits for all holes, and a rock area restores a pile from a snapshot. Most
 * tests call the trigger handlers directly instead of letting physics bring the lumps in, so the
 * counts don't depend on collisions. Ticks are needed only for start-up and for what takes time,
 * such as digging, shrinking, the snapshot delay and removal.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/feedback/CameraController.h"
#include "game/sites/FillArea.h"
#include "game/sites/FillAreaManager.h"
#include "game/sites/RockArea.h"
#include "game/sites/TriggerTarget.h"
#include "game/terrain/SingleDeformer.h"
#include "game/tools/CollactableRock.h"
#include "game/ui/FillBar.h"

using namespace eng;

namespace {

constexpr float kDt = 1.0f / 60.0f;

/// Holes in a world with the two cameras the game-end switch moves between.
struct Holes {
    World world;
    CameraController* cameras = nullptr;

    Holes() {
        Log::SetQuiet(true);
        for (const char* name : {"GameStartCamera", "DiggerCamera"}) GameObject::Create(name)->AddComponent<VirtualCamera>();
        cameras = GameObject::Create("Cameras")->AddComponent<CameraController>();
    }
    /// A hole with its deformer, its relay's volume and its own bar.
    FillArea* Hole(int capacity = 200) {
        GameObject* go = GameObject::Create("FillArea");
        go->AddComponent<SingleDeformer>();
        GameObject* volume = GameObject::Create("Volume");
        volume->transform()->SetParent(go->transform(), false);
        volume->AddComponent<TriggerTarget>();
        GameObject* bar = GameObject::Create("Bar");
        bar->transform()->SetParent(go->transform(), false);
        bar->AddComponent<FillBar>();
        // The hole's component is added after its deformer, relay and bar, and its capacity is set
        // before the first tick. Tests tick once after building holes and before dropping anything
        // into them.
        FillArea* area = go->AddComponent<FillArea>();
        area->capacity = capacity;
        return area;
    }
    static Collider* Lump(Vector3 at = {}) {
        GameObject* l = GameObject::Create("Lump");
        l->transform()->SetPosition(at);
        auto* col = l->AddComponent<BoxCollider>();
        // A kinematic body is not pulled down by gravity, so a lump keeps the position it was
        // given however long a test ticks.
        l->AddComponent<Rigidbody>()->isKinematic = true;
        l->AddComponent<CollactableRock>();
        return col;
    }
    static void Drop(FillArea* area, int n) {
        TriggerTarget* relay = area->GetComponentInChildren<TriggerTarget>();
        // Every drop makes a new lump, because a lump that has been counted once is ignored from
        // then on.
        for (int i = 0; i < n; ++i) relay->OnTriggerEnter(Lump());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(kDt);
    }
};

TEST(FillArea, ALumpDroppedOnceIsIgnoredByEveryHole) {
    Holes yard;
    FillArea* first = yard.Hole();
    FillArea* second = yard.Hole();
    yard.Frames(1);
    Collider* lump = Holes::Lump();
    first->GetComponentInChildren<TriggerTarget>()->OnTriggerEnter(lump);
    // The same lump now enters both holes. The first stays at 1 and the second at 0, since the
    // dropped mark is kept on the lump and so holds for every hole.
    for (FillArea* area : {first, second}) area->GetComponentInChildren<TriggerTarget>()->OnTriggerEnter(lump);
    EXPECT_EQ(first->CurrentRock(), 1);
    EXPECT_EQ(second->CurrentRock(), 0);
    EXPECT_TRUE(lump->GetComponent<CollactableRock>()->isDrop);
    // Anything that is not a lump counts nowhere.
    GameObject* stone = GameObject::Create("Stone");
    second->OnRockEnter(stone->AddComponent<BoxCollider>());
    EXPECT_EQ(second->CurrentRock(), 0);
}

TEST(FillArea, TheCapacityethLumpCompletesOnceAndTheOneBeforeDoesNot) {
    Holes yard;
    FillArea* hole = yard.Hole();
    int completions = 0;
    hole->OnComplate.Add([&] { ++completions; });
    yard.Frames(1);
    // One short of the default capacity of 200, so the next single lump is the one that must
    // complete the hole and fill its bar.
    Holes::Drop(hole, 199);
    EXPECT_FALSE(hole->IsComplate());
    EXPECT_FALSE(hole->Bar()->filled());
    Holes::Drop(hole, 1);
    EXPECT_TRUE(hole->IsComplate());
    EXPECT_TRUE(hole->Bar()->filled());
    Holes::Drop(hole, 5);  // later lumps still count but complete nothing again
    EXPECT_EQ(hole->CurrentRock(), 205);
    EXPECT_EQ(completions, 1);
}

TEST(FillArea, OneLumpLetsTheDeformerWorkForAboutThreeFrames) {
    Holes yard;
    FillArea* hole = yard.Hole();
    SingleDeformer* deformer = hole->GetComponent<SingleDeformer>();
    yard.Frames(1);
    Holes::Drop(hole, 1);
    // The working time is read before any tick has used some of it up.
    EXPECT_NEAR(hole->CurrentTime(), FillArea::kRaiseTimePerLump, 1e-6f);
    std::vector<bool> working;
    for (int i = 0; i < 6; ++i) {
        yard.Frames(1);
        working.push_back(deformer->canDig);
    }
    // The deformer may dig in the first three ticks, about 0.05 s, and must then stay off without
    // another call.
    EXPECT_EQ(working, (std::vector<bool>{true, true, true, false, false, false}));
}

TEST(FillArea, TheLumpShrinksAndGoesAndTheDeformerAimsAboveIt) {
    Holes yard;
    FillArea* hole = yard.Hole();
    yard.Frames(1);
    Collider* lump = Holes::Lump({3, 1, 4});
    // The reference can be tested after the object has been destroyed, which the plain collider
    // pointer cannot.
    Ref<GameObject> lumpObject(lump->gameObject());
    hole->OnRockEnter(lump);
    // The aim point is the lump's position raised by 1: (3, 1, 4) becomes (3, 2, 4).
    EXPECT_EQ(hole->GetComponent<SingleDeformer>()->raycastPoint, Vector3(3, 2, 4));
    // Just over one second, by which time the lump has shrunk to a tenth but still exists. The 122
    // ticks that follow bring the total to 183, just past three seconds.
    yard.Frames(61);
    ASSERT_TRUE(lumpObject);
    EXPECT_NEAR(lumpObject->transform()->localScale().x, 0.1f, 1e-4f);
    yard.Frames(60 * 2 + 2);
    EXPECT_FALSE(lumpObject) << "destroyed two seconds after shrinking";
}

TEST(FillAreaManager, OnlyTheLastHoleSwitchesTheCameraAndTellsTheListenersOnce) {
    Holes yard;
    FillArea* first = yard.Hole(2);
    FillArea* second = yard.Hole(2);
    // The manager is created once both holes exist, and after the first tick it counts two of them
    // as remaining.
    FillAreaManager* manager = GameObject::Create("Holes")->AddComponent<FillAreaManager>();
    int all = 0;
    manager->OnComplateAllFillAreas.Add([&] {
        ++all;
        // Checked inside the listener, because after the event the order of camera switch and
        // notification could no longer be told apart. The counter proves that the listener ran at
        // all.
        EXPECT_EQ(yard.cameras->startCamera()->priority(), CameraController::kShownPriority) << "camera first, then listeners";
    });
    yard.Frames(1);
    // This hides the start camera first, so its shown priority later can only come from the switch
    // on completion.
    yard.cameras->SetActiveGameCamera();
    EXPECT_EQ(manager->RemainingCount(), 2);
    // Three lumps overfill a hole of two. The extra one must not count towards the second hole,
    // nor lower the remaining count twice.
    Holes::Drop(first, 3);
    EXPECT_EQ(all, 0);
    EXPECT_EQ(yard.cameras->startCamera()->priority(), CameraController::kHiddenPriority);
    Holes::Drop(second, 2);
    EXPECT_EQ(all, 1);
    Holes::Drop(second, 4);
    EXPECT_EQ(all, 1);
}

/// A pile volume with lumps lying in it.
struct Pile {
    // Declared first so that its world exists before the rock area below is created; members are
    // initialised in this order.
    Holes yard;
    RockArea* area = GameObject::Create("RockArea")->AddComponent<RockArea>();
    std::vector<Collider*> lumps;
    explicit Pile(int n) {
        // Each lump gets its own x, which gives the position lists below a definite order when
        // sorted.
        for (int i = 0; i < n; ++i) lumps.push_back(Holes::Lump({float(i), 0.5f, 0}));
    }
    void EnterAll() {
        for (Collider* l : lumps) area->OnTriggerEnter(l);
    }
    /// Active lumps in the scene, by position.
    static std::vector<Vector3> LivePositions() {
        std::vector<Vector3> out;
        for (CollactableRock* r : FindObjectsOfType<CollactableRock>(false)) out.push_back(r->transform()->position());
        // Sorting by x makes two lists comparable without relying on the order in which objects
        // are found.
        std::sort(out.begin(), out.end(), [](Vector3 a, Vector3 b) { return a.x < b.x; });
        return out;
    }
};

TEST(RockArea, LumpsAreListedOnceAndLeaveWhenTheyGo) {
    Pile pile(3);
    pile.yard.Frames(1);
    pile.EnterAll();
    // A second entry of a listed lump changes nothing, so the list still holds three; one exit
    // then brings it to two.
    pile.area->OnTriggerEnter(pile.lumps[0]);
    EXPECT_EQ(pile.area->InsideRocks().size(), 3u);
    pile.area->OnTriggerExit(pile.lumps[1]);
    EXPECT_EQ(pile.area->InsideRocks().size(), 2u);
}

TEST(RockArea, RefillBringsBackExactlyTheSnapshotTakenAfterFiveSeconds) {
    Pile pile(3);
    pile.yard.Frames(1);
    pile.EnterAll();
    // With the first tick this makes 291 ticks, or 4.85 s. The next 12 bring it to 303, just past
    // the 300 that make five seconds.
    pile.yard.Frames(60 * 5 - 10);
    EXPECT_TRUE(pile.area->Snapshot().empty()) << "not yet five seconds";
    pile.yard.Frames(12);
    ASSERT_EQ(pile.area->Snapshot().size(), 3u);
    std::vector<Vector3> atSnapshot = Pile::LivePositions();

    // One lump carried away, one moved inside, a new one tipped onto the pile.
    pile.area->OnTriggerExit(pile.lumps[0]);
    // This lump has left the area, so a refill must leave it alone. The next one is moved without
    // an exit and still belongs to the pile, so a refill must undo its move.
    pile.lumps[0]->transform()->SetPosition({50, 0, 50});
    pile.lumps[1]->transform()->SetPosition({1, 3, 1});
    pile.area->OnTriggerEnter(Holes::Lump({9, 0.5f, 0}));

    // The second round shows that a refill does not use up the snapshot.
    for (int round = 0; round < 2; ++round) {
        pile.area->RefillRocks();
        // One tick lets the removal of the old lumps take effect before the live ones are listed.
        pile.yard.Frames(1);
        std::vector<Vector3> live = Pile::LivePositions();
        // The carried-away lump stays where it went; inside, only the snapshot's lumps.
        std::erase(live, Vector3(50, 0, 50));
        EXPECT_EQ(live, atSnapshot) << "round " << round;
        EXPECT_EQ(pile.area->Snapshot().size(), 3u);
        // Lumps are looked up afresh, since the refill may have replaced those in the pile's own
        // list. Entering them again puts them inside the area, so that the next refill has lumps
        // to clear.
        for (CollactableRock* r : FindObjectsOfType<CollactableRock>(false))
            if (r->transform()->position() != Vector3(50, 0, 50)) pile.area->OnTriggerEnter(r->GetComponent<Collider>());
    }
}

}  // namespace
