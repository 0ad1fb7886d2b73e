// The truck's container counting lumps into the bar and overflowing, the
// manager that waits for every container, the truck's drives with turning
// wheels and its emptying, and the drop zone's arrow following the bucket.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/data/Content.h"
#include "engine/data/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "game/feedback/CameraController.h"
#include "game/sites/Container.h"
#include "game/sites/ContainerManager.h"
#include "game/sites/DropZone.h"
#include "game/sites/TruckAnimation.h"
#include "game/tools/CollactableRock.h"
#include "game/tools/HandDefault.h"
#include "game/ui/ArrowIndicator.h"
#include "game/ui/FillBar.h"
#include "game/ui/UIManager.h"

using namespace eng;

namespace {

// Tests the truck site from the container outwards. Lumps enter a container, which counts them,
// moves the HUD bar and raises an event on overflow; the manager gathers those events from the
// containers below it and reports once all are full. The truck's drives run as sequences over many
// ticks and freeze the load before moving off. The drop zone is checked both through the state it
// polls each tick and through the tool's switch event.
constexpr float kDt = 1.0f / 60.0f;

// Holds a world with the real HUD in it, since the containers reach their bar through the UI. The
// world comes first so that it exists before anything is spawned.
struct Yard {
    World world;
    FillBar* bar = nullptr;
    Yard() {
        Content::SetRoot(std::string(EXCAVATOR_SOURCE_DIR) + "/content");
        Template("prefabs/HUD.json").Instantiate();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(kDt);
    }
    // Looks the bar up on each call and gives null when there is no UI manager, so a test can
    // assert on it before use.
    FillBar* Bar() {
        auto* ui = Corvane::Games::Managers::UIManager::Instance();
        return ui ? ui->fillBar.get() : nullptr;
    }
    // Hands back the collider for the trigger reports and the rock for its flags. The body starts
    // kinematic, so it stays put and a container freeing it can be seen.
    static std::pair<BoxCollider*, CollactableRock*> Lump() {
        GameObject* l = GameObject::Create("Lump");
        auto* col = l->AddComponent<BoxCollider>();
        l->AddComponent<Rigidbody>()->isKinematic = true;
        auto* rock = l->AddComponent<CollactableRock>();
        return {col, rock};
    }
};

// The bar and the overflow have different thresholds: with a setup of 40, lump 40 fills the bar
// and lump 41 makes the container full and raises the event.
TEST(ContainerCount, FortiethLumpFillsTheBarAndTheFortyFirstOverflows) {
    Yard yard;
    Container* box = GameObject::Create("Bed")->AddComponent<Container>();
    int fulls = 0;
    box->OnContainerFull.Add([&] { ++fulls; });
    yard.Frames(1);
    box->Setup(40);
    ASSERT_NE(yard.Bar(), nullptr);
    // Stops one short of the target, so the next lump alone decides whether the bar fills.
    for (int i = 0; i < 39; ++i) box->OnTriggerEnter(Yard::Lump().first);
    EXPECT_FALSE(yard.Bar()->filled());
    auto [col, rock] = Yard::Lump();
    box->OnTriggerEnter(col);
    EXPECT_TRUE(yard.Bar()->filled());
    EXPECT_EQ(fulls, 0);
    EXPECT_FALSE(box->IsFull());
    EXPECT_TRUE(rock->isInTruck);
    EXPECT_FALSE(rock->rb->isKinematic);
    EXPECT_EQ(col->transform()->parent(), box->transform());

    box->OnTriggerEnter(Yard::Lump().first);
    EXPECT_TRUE(box->IsFull());
    EXPECT_EQ(fulls, 1);
    box->OnTriggerEnter(Yard::Lump().first);
    EXPECT_EQ(fulls, 1) << "raised once";
    // 39 + 1 + 1 + 1 = 42: counting and holding go on after the container is full, though the
    // event does not repeat.
    EXPECT_EQ(box->CurrentRock(), 42);
    EXPECT_EQ(box->ContainerObjects().size(), 42u);
}

// A lump that one container has taken is refused by that container and by any later one, so moving
// it between beds cannot raise the total.
TEST(ContainerCount, ALumpCountsOnceInItsLifeAndStrangersNever) {
    Yard yard;
    Container* first = GameObject::Create("Bed1")->AddComponent<Container>();
    Container* second = GameObject::Create("Bed2")->AddComponent<Container>();
    yard.Frames(1);
    auto [col, rock] = Yard::Lump();
    first->OnTriggerEnter(col);
    first->OnTriggerEnter(col);
    second->OnTriggerEnter(col);
    EXPECT_EQ(first->CurrentRock(), 1);
    EXPECT_EQ(second->CurrentRock(), 0);
    GameObject* stone = GameObject::Create("Stone");
    first->OnTriggerEnter(stone->AddComponent<BoxCollider>());
    EXPECT_EQ(first->CurrentRock(), 1);
}

// Releasing the bar cuts the container's link to the display but not its counting, so a container
// from a finished stage leaves the next stage's bar alone.
TEST(ContainerCount, WithoutABarLumpsStillCountAndOverflow) {
    Yard yard;
    Container* box = GameObject::Create("Bed")->AddComponent<Container>();
    int fulls = 0;
    box->OnContainerFull.Add([&] { ++fulls; });
    yard.Frames(1);
    box->Setup(2);
    box->RealeseFillBar();
    yard.Bar()->SetupFillBar(100);  // the next stage's bar
    // With a setup of 2 the third lump is the one that overflows.
    for (int i = 0; i < 3; ++i) box->OnTriggerEnter(Yard::Lump().first);
    EXPECT_EQ(fulls, 1);
    EXPECT_FALSE(yard.Bar()->filled());

    // Cleaning empties the list and clears the full state while the running count stays at 3. The
    // tick after it lets the destruction take effect before the search for remaining rocks.
    box->CleanContainerObjects();
    yard.Frames(1);
    EXPECT_TRUE(box->ContainerObjects().empty());
    EXPECT_FALSE(box->IsFull());
    EXPECT_EQ(box->CurrentRock(), 3) << "the count is never reset";
    EXPECT_TRUE(FindObjectsOfType<CollactableRock>().empty()) << "held lumps are destroyed";
}

// The one container test that leaves the trigger report to the physics simulation, which also
// exercises the prefab's own collider layout.
TEST(ContainerCount, ALumpDroppedOnTheBedIsCaughtByItsVolume) {
    Yard yard;
    GameObject* truck = Template("prefabs/truck.json").Instantiate();
    ASSERT_NE(truck, nullptr);
    Container* box = truck->GetComponent<Container>();
    GameObject* lump = Template("prefabs/clayLump.json").Instantiate();
    lump->transform()->SetPosition({0, 3.0f, 0});
    // 1.5 seconds of simulation, enough for the lump to fall from 3 m and settle at about 1 m.
    yard.Frames(90);
    EXPECT_EQ(box->CurrentRock(), 1);
    EXPECT_TRUE(lump->GetComponent<CollactableRock>()->isInTruck);
    EXPECT_NEAR(lump->transform()->position().y, 1.0f, 0.2f) << "it rests on the bed";
}

TEST(ContainerManagerTest, ReportsOnlyWhenEveryContainerIsFull) {
    Yard yard;
    Template("prefabs/CameraRig.json").Instantiate();
    GameObject* trucks = GameObject::Create("Trucks");
    Container* boxes[2];
    for (int i = 0; i < 2; ++i) {
        GameObject* bed = GameObject::Create("Bed" + std::to_string(i));
        // The beds are parented before the manager is added, as it collects the containers found
        // beneath it.
        bed->transform()->SetParent(trucks->transform());
        boxes[i] = bed->AddComponent<Container>();
    }
    auto* manager = trucks->AddComponent<ContainerManager>();
    int reports = 0;
    manager->OnContainerFulled.Add([&] { ++reports; });
    yard.Frames(1);
    ASSERT_EQ(manager->Containers().size(), 2u);
    // With a setup of 1 the first lump meets the target and the second overflows, so each
    // container is given two.
    for (Container* c : boxes) c->Setup(1);
    CameraController* cameras = CameraController::Instance();

    for (int i = 0; i < 2; ++i) boxes[0]->OnTriggerEnter(Yard::Lump().first);
    EXPECT_EQ(reports, 0) << "one full container of two";
    ASSERT_NE(cameras, nullptr);
    // Selects the game view before the last container overflows, so that the hidden priority
    // checked below is the result of the report.
    cameras->SetActiveGameCamera();
    for (int i = 0; i < 2; ++i) boxes[1]->OnTriggerEnter(Yard::Lump().first);
    EXPECT_EQ(reports, 1);
    ASSERT_TRUE(cameras && cameras->diggerCamera());
    EXPECT_EQ(cameras->diggerCamera()->priority(), CameraController::kHiddenPriority) << "game-end view";
}

// Takes the truck through a full round: out to the pick-up point, loading one lump, back to its
// parking place, and emptying.
TEST(TruckDrive, DrivesToThePickUpPointWithWheelsTurningAndBackWithItsLoadFrozen) {
    Yard yard;
    // Parked 20 m out: the truck takes its parking place when it is created.
    GameObject* lot = GameObject::Create("Lot");
    lot->transform()->SetPosition({0, 0, 20});
    GameObject* truck = Template("prefabs/truck.json").Instantiate(lot->transform());
    ASSERT_NE(truck, nullptr);
    auto* anim = truck->GetComponent<TruckAnimation>();
    // The unload point equals the lot's position, which shows that it was taken from where the
    // truck stood when created.
    EXPECT_EQ(anim->UnloadPoint(), (Vector3{0, 0, 20}));
    anim->pickUpPoint = {0, 0, 5};
    Transform* wheel = truck->transform()->Find("Wheel0");
    const Quaternion wheelStart = wheel->localRotation();
    // Serves here just as a behaviour to run the truck's sequences on; its container role is not
    // used.
    Behaviour* stages = GameObject::Create("Stages")->AddComponent<Container>();
    stages->StartSequence(anim->SetTruckToPickUpPositionCoroutine());
    // Holds before any tick, so the wheels start within the call that starts the sequence.
    EXPECT_TRUE(anim->wheelsRunning());
    yard.Frames(30);
    EXPECT_GT(Quaternion::Angle(wheel->localRotation(), wheelStart), 1.0f);
    EXPECT_TRUE(Tween::IsTweening(truck->transform()));
    // 230 ticks in all, nearly four seconds, by when the 15 m drive has to be over.
    yard.Frames(200);
    EXPECT_FALSE(anim->wheelsRunning());
    EXPECT_LT(Vector3::Distance(truck->transform()->position(), {0, 0, 5}), 1e-3f);
    // Compared for exact equality five ticks later, so even a slight further turn would fail.
    const Quaternion parked = wheel->localRotation();
    yard.Frames(5);
    EXPECT_EQ(wheel->localRotation(), parked) << "wheels stop with the truck";

    Container* bed = anim->GetContainer();
    ASSERT_NE(bed, nullptr);
    auto [col, rock] = Yard::Lump();
    bed->OnTriggerEnter(col);
    // The container frees a lump on entry. Asserting it here makes the kinematic state after the
    // next call a real change.
    ASSERT_FALSE(rock->rb->isKinematic);
    stages->StartSequence(anim->SetTruckToLoadPositionCoroutine());
    EXPECT_TRUE(rock->rb->isKinematic) << "frozen before the truck moves";
    yard.Frames(200);
    EXPECT_LT(Vector3::Distance(truck->transform()->position(), {0, 0, 20}), 1e-3f);

    Ref<CollactableRock> held(rock);  // taken while the lump lives: a handle to a destroyed one cannot be made
    // Releasing through the truck also empties its container and destroys the lump, so after one
    // tick the handle taken above reads as false.
    anim->RealeseFillBar();
    yard.Frames(1);
    EXPECT_TRUE(bed->ContainerObjects().empty());
    EXPECT_FALSE(static_cast<bool>(held));
}

// The yard must be declared before the tool, because its world has to exist when the tool's
// initialiser creates an object.
struct Zone {
    Yard yard;
    HandDefault* tool = GameObject::Create("Tool")->AddComponent<HandDefault>();
    DropZone* zone = nullptr;
    GameObject* arrow = nullptr;
    ArrowIndicator* indicator = nullptr;
    Zone() {
        Template("prefabs/CameraRig.json").Instantiate();
        GameObject* site = Template("prefabs/scoopSite.json").Instantiate();
        zone = site->transform()->Find("DropZone")->gameObject()->GetComponent<DropZone>();
        arrow = zone->ArrowHolder();
        indicator = ArrowIndicator::Instance();
        // One tick lets the spawned behaviours start before a test reads or changes them.
        yard.Frames(1);
    }
};

// Sets the carrying flag directly and raises no event, so the arrow can follow only by being
// updated from the tool on each tick.
TEST(DropZoneArrow, FollowsTheCarryingStateEveryFrameAfterSetupAndAfterRelease) {
    Zone z;
    ASSERT_NE(z.arrow, nullptr);
    EXPECT_EQ(z.arrow->name(), "Arrow");
    EXPECT_FALSE(z.arrow->activeSelf());
    z.tool->handIsActive = true;
    z.yard.Frames(2);
    EXPECT_FALSE(z.arrow->activeSelf()) << "not before setup";

    z.zone->Setup(z.tool);
    z.yard.Frames(1);
    EXPECT_TRUE(z.arrow->activeSelf());
    z.tool->handIsActive = false;
    z.yard.Frames(1);
    EXPECT_FALSE(z.arrow->activeSelf());

    // Release leaves the zone marked as set up, and the arrow goes on following the tool because
    // of that.
    z.zone->Realese();
    EXPECT_TRUE(z.zone->isSetupValue());
    z.tool->handIsActive = true;
    z.yard.Frames(1);
    EXPECT_TRUE(z.arrow->activeSelf()) << "the arrow keeps following after release";
}

// Covers the event path: no tick runs between a raise and its checks, so the changes must come
// from the handlers themselves.
TEST(DropZoneArrow, TheToolsSwitchesDriveTheScreenEdgeArrowsUntilRelease) {
    Zone z;
    ASSERT_NE(z.indicator, nullptr);
    z.zone->Setup(z.tool);
    z.tool->OnHandCompletedSwitch.Raise(true);
    EXPECT_TRUE(z.indicator->IsActive);
    EXPECT_TRUE(z.arrow->activeSelf());
    z.tool->OnHandCompletedSwitch.Raise(false);
    EXPECT_FALSE(z.indicator->IsActive);

    z.zone->Realese();
    // An empty listener list shows that release took the zone's handler off the tool, so the raise
    // that follows reaches nobody.
    EXPECT_TRUE(z.tool->OnHandCompletedSwitch.empty());
    z.tool->OnHandCompletedSwitch.Raise(true);
    EXPECT_FALSE(z.indicator->IsActive);
}

}  // namespace
