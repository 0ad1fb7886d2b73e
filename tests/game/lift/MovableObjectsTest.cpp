/*
 * Checks how loose objects settle into target areas, first on their own and then under a handler
 * that runs a stage. An object dropped into an area tagged as accepting places itself, becomes the
 * area's child and glides to its target pose. The handler opens the areas at Setup, then follows
 * picks and placements to move the highlights, the screen-edge arrows and the world arrow. Most
 * checks depend on simulated time, so the order and length of the waits matter.
 */
#include "LiftFixture.h"

#include "engine/data/Content.h"
#include "engine/tween/Tween.h"
#include "game/tools/MovableObjectHandler.h"
#include "game/ui/ArrowIndicator.h"

namespace lift {
namespace {

// Objects fall onto the ground slab; areas sit on it.
struct Placing : LiftSite {
    // Its trigger box spans y 0 to 1.2 and reaches 0.6 to each side of the origin.
    MovableObjectRealeseArea* area = MakeArea("AreaA", {0, 0, 0});
    std::vector<GameObject*> placedIn;

    // The object falls under gravity and notes the area of each placement, so comparing placedIn
    // with a one-entry list also proves that the event fired once.
    MovableObject* Drop(const char* name, Vector3 at) {
        MovableObject* o = MakeObject(name, at, true);
        o->SetIsPlaced(false);
        o->OnPlaced.Add([this](MovableObject*, GameObject* a) { placedIn.push_back(a); });
        return o;
    }
};

TEST_F(Placing, AnObjectDroppedIntoAFreeAreaPlacesItselfAndGlidesIntoTheTargetPose) {
    // Starts above the area's box and off its centre, so the later pose check can only pass if the
    // crate was moved to the target.
    MovableObject* crate = Drop("MovableObjectCrate", {0.3f, 2.0f, 0.2f});
    Seconds(1.0f);
    ASSERT_TRUE(crate->IsPlaced());
    ASSERT_EQ(placedIn, std::vector<GameObject*>{area->gameObject()});
    EXPECT_EQ(crate->transform()->parent(), area->transform());
    EXPECT_TRUE(crate->Body()->isKinematic);
    Seconds(0.3f);
    // The position is local to the area, whose target sits 0.25 up, half the crate's height, and
    // is turned 90 degrees.
    EXPECT_LT(Vector3::Distance(crate->transform()->localPosition(), {0, 0.25f, 0}), 1e-4f);
    EXPECT_NEAR(crate->transform()->localEulerAngles().y, 90, 0.01f);
    EXPECT_FALSE(Tween::IsTweening(crate->transform()));
}

TEST_F(Placing, OutsideEveryAreaOrIntoATakenOneItStaysLoose) {
    // Taken here means only that the area lacks the accepting tag; no object lies in it.
    MakeArea("Taken", {4, 0, 0}, false);
    MovableObject* outside = Drop("MovableObjectPipe", {-4, 1.0f, 0});
    MovableObject* intoTaken = Drop("MovableObjectBeam", {4, 1.0f, 0});
    Seconds(1.5f);
    EXPECT_FALSE(outside->IsPlaced());
    EXPECT_FALSE(intoTaken->IsPlaced());
    EXPECT_TRUE(placedIn.empty());
    EXPECT_FALSE(intoTaken->Body()->isKinematic);
}

TEST_F(Placing, CarriedIntoAnAreaItStaysUnplacedUntilItIsDroppedIntoItAgain) {
    Crane* crane = MakeTool<Crane>({-3, 3, 0});
    MovableObject* pipe = MakeObject("MovableObjectPipe", {-3, 2.0f, 0}, true);
    pipe->SetIsPlaced(false);
    // Three frames let the claw notice the pipe, which falls only slightly and stays inside the
    // reach (y 1.6 to 2.8).
    Seconds(0.06f);
    Switch(crane, true);
    ASSERT_TRUE(pipe->isPicked);
    // Carry it down into the area: the load hangs at y 2.1, the area reaches 1.2 up.
    for (int i = 0; i < 60; ++i) {
        // Sixty steps move the load by 3.0 across and 1.2 down, from (-3, 2.1) to (0, 0.9), well
        // inside the area's box.
        crane->transform()->Translate({0.05f, -0.02f, 0});
        Frame();
    }
    ASSERT_LT(Vector3::Distance(pipe->transform()->position(), {0, 0.9f, 0}), 0.05f);
    EXPECT_FALSE(pipe->IsPlaced());
    // Let go in there, it is dropped into the area and places itself.
    Switch(crane, false);
    Seconds(0.1f);
    EXPECT_TRUE(pipe->IsPlaced());
    EXPECT_EQ(pipe->transform()->parent(), area->transform());
}

// A handler with three objects and two areas (plus the arrow indicator), not
// set up until a case says so.
struct Handling : LiftSite {
    // The objects rest on the ground, their centres half their 0.5 height up, and have no gravity
    // until PlaceInto turns it on.
    MovableObject* first = MakeObject("MovableObjectFirst", {-3, 0.25f, 0});
    MovableObject* second = MakeObject("MovableObjectSecond", {-4, 0.25f, 0});
    MovableObject* third = MakeObject("MovableObjectThird", {-5, 0.25f, 0});
    MovableObjectRealeseArea* areaA = MakeArea("AreaA", {3, 0, 0});
    MovableObjectRealeseArea* areaB = MakeArea("AreaB", {5, 0, 0});
    ArrowIndicator* indicator = GameObject::Create("Arrows")->AddComponent<ArrowIndicator>();
    MovableObjectHandler* handler = nullptr;

    // The handler's object stays inactive until its lists and arrow template are filled in, so it
    // starts with them in place.
    Handling() {
        GameObject* go = GameObject::Create("Handler");
        go->SetActive(false);
        handler = go->AddComponent<MovableObjectHandler>();
        FieldOf<std::vector<Ref<MovableObject>>>(handler, "MovableObjectHandler", "movableObjects") = {first, second, third};
        FieldOf<std::vector<Ref<MovableObjectRealeseArea>>>(handler, "MovableObjectHandler", "movableObjectArea") = {areaA,
                                                                                                             areaB};
        Content::SetRoot(std::string(EXCAVATOR_SOURCE_DIR) + "/content");
        FieldOf<Template>(handler, "MovableObjectHandler", "arrowTemplate") = Template("prefabs/liftArrow.json");
        go->SetActive(true);
        Frame();
    }
    // The content root is static and would otherwise carry over into later tests.
    ~Handling() override { Content::SetRoot("content"); }
    // The tests read the outline's colour as a slot: 0 is idle, 2 is highlighted.
    int Slot(MovableObject* o) const { return o->Outline()->color; }
    int Slot(MovableObjectRealeseArea* a) const { return a->outline()->color; }
    // Drops the object from inside the area's box and runs one second, which also counts towards
    // the arrows' three-second wait. It does not check the outcome, so it serves for refused
    // placements too. After a Pick, call UnPick first.
    void PlaceInto(MovableObject* o, MovableObjectRealeseArea* a) {
        o->transform()->SetPosition(a->transform()->position() + Vector3{0, 1.0f, 0});
        o->Body()->useGravity = true;
        Seconds(1.0f);
    }
};

TEST_F(Handling, BeforeSetupTheAreasRefuseObjectsAndEventsAreIgnored) {
    EXPECT_EQ(areaA->gameObject()->tag(), "Untagged");
    EXPECT_EQ(Slot(first), 0);
    EXPECT_TRUE(first->IsPlaced()) << "objects of a stage not yet begun count as placed";
    first->Pick();
    EXPECT_EQ(Slot(areaA), 0) << "a pick outside the stage changes no highlight";
    // With the placed flag cleared by hand, only the area's missing tag is left to keep the object
    // out.
    first->SetIsPlaced(false);
    first->UnPick();
    PlaceInto(first, areaA);
    EXPECT_FALSE(first->IsPlaced());
    EXPECT_TRUE(handler->PlacedAreas().empty());
}

TEST_F(Handling, TheHighlightsAlternateBetweenObjectsAndFreeAreasAsThePlayerWorks) {
    handler->Setup();
    EXPECT_EQ(areaA->gameObject()->tag(), "MovableObjectReleaseArea");
    EXPECT_EQ(Slot(first), 2);
    EXPECT_EQ(Slot(second), 2);
    EXPECT_FALSE(first->IsPlaced());
    EXPECT_FALSE(indicator->IsActive) << "the screen-edge arrows wait three seconds";
    // 2.9 s and then 0.2 s more bracket the three-second delay from both sides.
    Seconds(2.9f);
    EXPECT_FALSE(indicator->IsActive);
    Seconds(0.2f);
    EXPECT_TRUE(indicator->IsActive);

    // A pick: the objects go idle, the free areas glow.
    first->Pick();
    EXPECT_EQ(Slot(first), 0);
    EXPECT_EQ(Slot(second), 0);
    EXPECT_EQ(Slot(areaA), 2);
    EXPECT_EQ(Slot(areaB), 2);

    // A placement: that area takes no more, the remaining object glows, areas go idle.
    first->UnPick();
    PlaceInto(first, areaA);
    ASSERT_TRUE(first->IsPlaced());
    EXPECT_EQ(areaA->gameObject()->tag(), "Untagged");
    EXPECT_EQ(handler->Objects().size(), 2u);
    EXPECT_EQ(Slot(second), 2);
    EXPECT_EQ(Slot(areaA), 0);
    EXPECT_EQ(Slot(areaB), 0);

    // The next pick lights only the area still free.
    second->Pick();
    EXPECT_EQ(Slot(areaA), 0);
    EXPECT_EQ(Slot(areaB), 2);
    // Dropped into the taken area it stays loose.
    second->UnPick();
    // Area A lost its accepting tag when the first object landed, so the count of placed areas
    // stays at one.
    PlaceInto(second, areaA);
    EXPECT_FALSE(second->IsPlaced());
    EXPECT_EQ(handler->PlacedAreas().size(), 1u);
}

TEST_F(Handling, FillingEveryAreaReleasesTheArrowsEvenWithObjectsLeft) {
    handler->Setup();
    Seconds(3.1f);
    ASSERT_TRUE(indicator->IsActive);
    // No pick comes first: a placement alone is enough for the handler to count the area as
    // filled.
    PlaceInto(first, areaA);
    EXPECT_TRUE(indicator->IsActive);
    PlaceInto(third, areaB);
    EXPECT_TRUE(third->IsPlaced());
    EXPECT_FALSE(indicator->IsActive) << "all areas filled: the arrows are released";
    EXPECT_EQ(handler->PlacedAreas().size(), 2u);
    EXPECT_EQ(handler->Objects().size(), 1u);
    // The first and third objects left the list as they were placed, which leaves the second.
    EXPECT_EQ(handler->Objects()[0].get(), second);
    handler->Realese();
    EXPECT_FALSE(handler->isSetupValue());
}

TEST_F(Handling, TheWorldArrowStandsOverTheNextTarget) {
    GameObject* arrow = handler->ArrowObject();
    ASSERT_NE(arrow, nullptr);
    EXPECT_FALSE(arrow->activeSelf()) << "hidden until the stage begins";
    // The arrow hangs on its target as a child, so its offset and its 90 degree pitch are checked
    // in the target's local space.
    auto expectOver = [&](Transform* target, const char* when) {
        EXPECT_TRUE(arrow->activeSelf()) << when;
        EXPECT_EQ(arrow->transform()->parent(), target) << when;
        EXPECT_LT(Vector3::Distance(arrow->transform()->localPosition(), {0, 0.5f, -0.5f}), 1e-5f) << when;
        EXPECT_NEAR(arrow->transform()->localEulerAngles().x, 90, 1e-3f) << when;
    };
    handler->Setup();
    // Unlike the screen-edge arrows, this one shows at once: no frame runs between Setup and the
    // check.
    expectOver(third->transform(), "before a pick: the last object of the list");
    first->Pick();
    expectOver(areaB->GetTargetTransform(), "after a pick: the last free area's target");
    first->UnPick();
    PlaceInto(first, areaA);
    // Second and third remain, and the later one in the list gets the arrow.
    expectOver(third->transform(), "after a placement: the last remaining object");
    second->Pick();
    expectOver(areaB->GetTargetTransform(), "only area B is still free");
    second->UnPick();
    PlaceInto(second, areaB);
    // With both areas full there is no area to point at, so the arrow stays with the third object
    // until that is picked.
    expectOver(third->transform(), "every area filled: the object left over keeps the arrow");
    // Picked once the areas are full, no area is free: the arrow hides.
    third->Pick();
    EXPECT_FALSE(arrow->activeSelf());
}

}  // namespace
}  // namespace lift
