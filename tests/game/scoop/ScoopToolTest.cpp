// The bucket tool from its prefab: the posture timeline of a switch, when its
// carrying state, lid and digger change, the visible load and its rocks, and
// the mouth's hold on passing lumps.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/data/Content.h"
#include "engine/data/DataProblem.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/Template.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/physics/Rigidbody.h"
#include "game/tools/Scoop.h"

using namespace eng;

namespace {

// Ticks a prefab-built bucket at a fixed sixtieth of a second and compares its state with frame
// counts and raised events. Each test makes its own fixture, which loads the content and layer
// names, spawns the tool, listens for finished switches and runs one tick before the test body
// starts. Switches run as sequences on a separate behaviour and advance with the ticks, while
// trigger reports and the digger's event are fed in by hand. The movement probes are tested
// against real box colliders, so those need the physics transforms synced first.
constexpr float kDt = 1.0f / 60.0f;

// A driver standing in for the input driver: switch sequences belong to it.
class Driver : public Behaviour {};

// The world has to stay the first member: members initialise in declaration order, and the
// driver's initialiser already creates a GameObject. The fixture must not be copied or moved,
// because the switch callback captures its address.
struct Bucket {
    World world;
    Scoop* scoop = nullptr;
    Driver* driver = GameObject::Create("Driver")->AddComponent<Driver>();
    int completions = 0;
    std::vector<std::pair<int, bool>> switches;  // frame, new state

    // The order matters: the content root is set before anything is loaded, and the project
    // settings come before the prefab so that layer names resolve.
    Bucket() {
        Content::SetRoot(std::string(EXCAVATOR_SOURCE_DIR) + "/content");
        DataProblems problems;
        ProjectSettings::Load(problems);  // the layer names the probes use
        GameObject* tool = Template("prefabs/tools/Scoop.json").Instantiate();
        scoop = tool ? tool->GetComponent<Scoop>() : nullptr;
        // A prefab that fails to load, or has no Scoop on it, leaves the pointer null and skips
        // the rest. That is why each test asserts on it before touching the tool.
        if (!scoop) return;
        // The recorded number is the count of ticks already finished, because the counter goes up
        // after the tick returns. An event raised during the very first tick is stored with 0.
        scoop->OnHandCompletedSwitch.Add([this](bool on) { switches.push_back({frame, on}); });
        Frames(1);
    }
    // Starts the switch and returns at once; the sequence then moves on with the ticks. The
    // completion count goes up for shutting and opening alike.
    void Switch(bool on) {
        driver->StartSequence(scoop->SetActionCoroutine(on, Action([this] { ++completions; })));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i, ++frame) world.Tick(kDt);
    }
    // True when the lid has at least one collider and all of them are enabled. A lid without
    // colliders, or with a single one disabled, reads as off.
    bool LidOn() const {
        for (const auto& c : scoop->Lid()->Colliders())
            if (!c->enabled()) return false;
        return !scoop->Lid()->Colliders().empty();
    }
    bool Digging() const { return scoop->GetDeformer()->IsActive; }
    // Runs frames until `done` holds; returns how many it took (cap 200).
    template <class F>
    int FramesUntil(F done) {
        // The condition is tested before the first tick, so one that already holds gives 0. One
        // that never holds gives 200, which the callers' range checks then reject.
        int n = 0;
        while (!done() && n < 200) Frames(1), ++n;
        return n;
    }
    // Initialised before the constructor body runs even though it is declared last, so the tick in
    // that body already brings it to 1.
    int frame = 0;
};

// Follows one shutting from call to completion. The carrying flag rises first, the digger stops at
// the end of the curl, and one tick later come the lid, the active state, the callback and the
// event.
TEST(ScoopSwitch, ShuttingRaisesTheCarryingStateAtOnceAndTheLidAfterTheCurl) {
    Bucket b;
    ASSERT_NE(b.scoop, nullptr) << "the scoop prefab did not load";
    EXPECT_FALSE(b.scoop->IsActive());
    EXPECT_TRUE(b.Digging());
    EXPECT_FALSE(b.LidOn());
    EXPECT_FLOAT_EQ(b.scoop->posture(), 0.0f);

    b.Switch(true);
    EXPECT_TRUE(b.scoop->handIsActive) << "carrying starts with the switch";
    EXPECT_GT(b.scoop->posture(), 0.0f) << "the first curl step runs inside the call";
    EXPECT_TRUE(b.Digging());

    // 50 ticks are about 0.83 seconds of a one-second curl, so nothing that waits for its end may
    // have changed yet.
    b.Frames(50);  // most of the second
    EXPECT_LT(b.scoop->posture(), 1.0f);
    EXPECT_TRUE(b.Digging());
    EXPECT_FALSE(b.LidOn());
    EXPECT_FALSE(b.scoop->IsActive());

    // Counts on from the 50 ticks already run, so a result of 9 to 11 passes. The tolerance of one
    // absorbs rounding in the summed frame times.
    const int curl = b.FramesUntil([&] { return !b.Digging(); });
    EXPECT_NEAR(50 + curl, 60, 1) << "the digger stops once the bucket has curled for a second";
    EXPECT_FLOAT_EQ(b.scoop->posture(), 1.0f);
    EXPECT_FALSE(b.LidOn()) << "the lid closes a frame after the end posture";
    EXPECT_TRUE(b.switches.empty());

    b.Frames(1);
    EXPECT_TRUE(b.LidOn());
    EXPECT_TRUE(b.scoop->IsActive());
    EXPECT_EQ(b.completions, 1);
    // Stops the test here if the event did not come exactly once, as the next line indexes into
    // the list.
    ASSERT_EQ(b.switches.size(), 1u);
    EXPECT_TRUE(b.switches[0].second);
}

// The mirror of shutting: the lid goes first, the digger restarts after the uncurl, and the
// carrying flag falls one tick after that.
TEST(ScoopSwitch, OpeningDropsTheLidAtOnceAndTheCarryingStateAtTheEnd) {
    Bucket b;
    ASSERT_NE(b.scoop, nullptr);
    b.Switch(true);
    // 70 ticks cover the 60 of the curl and the extra one for the lid, leaving the bucket fully
    // shut before it is opened.
    b.Frames(70);
    ASSERT_TRUE(b.LidOn());

    b.Switch(false);
    EXPECT_FALSE(b.LidOn()) << "the load can fall out while the bucket uncurls";
    EXPECT_TRUE(b.scoop->handIsActive);
    EXPECT_FALSE(b.Digging());

    const int uncurl = b.FramesUntil([&] { return b.Digging(); });
    EXPECT_NEAR(uncurl, 60, 1);
    EXPECT_TRUE(b.scoop->handIsActive) << "still carrying on the frame the digger restarts";
    b.Frames(1);
    EXPECT_FALSE(b.scoop->handIsActive);
    EXPECT_FALSE(b.scoop->IsActive());
    EXPECT_FLOAT_EQ(b.scoop->posture(), 0.0f);
    // The first entry belongs to the shutting and the second to the opening, so index 1 is the one
    // to check.
    ASSERT_EQ(b.switches.size(), 2u);
    EXPECT_FALSE(b.switches[1].second);
    EXPECT_EQ(b.completions, 2);
}

// Checks the mapping from posture to rotation, and that overlapping switches settle on the state
// asked for last.
TEST(ScoopSwitch, PostureFollowsTheReferencesAndTheLastSwitchDecides) {
    Bucket b;
    ASSERT_NE(b.scoop, nullptr);
    // Taken at posture 0, so the angles below are measured from the open position.
    const Quaternion open = b.scoop->transform()->localRotation();
    b.Switch(true);
    b.Frames(30);
    b.Switch(false);  // mid-curl: both run, the later one ends last
    // The shutting ends near tick 60 and the opening near tick 90, counted from the first switch.
    // This runs to tick 120, when both are over.
    b.Frames(90);
    EXPECT_FLOAT_EQ(b.scoop->posture(), 0.0f);
    EXPECT_LT(Quaternion::Angle(b.scoop->transform()->localRotation(), open), 0.01f);
    EXPECT_FALSE(b.scoop->IsActive());

    b.scoop->SetPosture(1.0f);
    // Posture 1 lies 110 degrees from the open rotation. Asking for 3 must give the same angle and
    // not 330 degrees.
    EXPECT_NEAR(Quaternion::Angle(b.scoop->transform()->localRotation(), open), 110.0f, 0.01f);
    b.scoop->SetPosture(3.0f);  // clamped
    EXPECT_NEAR(Quaternion::Angle(b.scoop->transform()->localRotation(), open), 110.0f, 0.01f);
}

// The load grows by frame time for each digging event, so every raise is paired with one tick: 60
// raises of a sixtieth of a second at 0.25 per second give 0.25.
TEST(ScoopLoad, FillGrowsAQuarterPerSecondOfDiggingAndStopsAtFull) {
    Bucket b;
    ASSERT_NE(b.scoop, nullptr);
    Deformer* digger = b.scoop->GetDeformer();
    for (int i = 0; i < 60; ++i) {
        digger->OnDeform.Raise();
        b.Frames(1);
    }
    EXPECT_NEAR(b.scoop->clayAmount(), 0.25f, 0.01f);
    EXPECT_EQ(b.scoop->GetCollectedClay()->shownLevels(), 2) << "0.25 shows the first and the 0.2 level";
    // Another 600 raises would bring the load to 2.75 if nothing held it; the checks below expect
    // it to stop at 1.
    for (int i = 0; i < 600; ++i) {
        digger->OnDeform.Raise();
        b.Frames(1);
    }
    EXPECT_FLOAT_EQ(b.scoop->clayAmount(), 1.0f);
    EXPECT_TRUE(b.scoop->IsHandFull());
    EXPECT_EQ(b.scoop->GetCollectedClay()->shownLevels(), 5);

    b.scoop->ResetColledtedClay();
    EXPECT_FLOAT_EQ(b.scoop->clayAmount(), 0.0f);
    EXPECT_EQ(b.scoop->GetCollectedClay()->shownLevels(), 0);
    EXPECT_TRUE(b.Digging());
}

// Zero shows nothing, any positive amount shows the first level, and 0.2, 0.4, 0.6 and 0.8 add one
// each. So 0.79 still shows four, and 1.0 shows five, not six. Values outside 0 to 1 behave like
// the nearer end.
TEST(ScoopLoad, LevelsShowInStepsOfOneFifth) {
    Bucket b;
    ASSERT_NE(b.scoop, nullptr);
    CollectedClay* clay = b.scoop->GetCollectedClay();
    ASSERT_EQ(clay->levels().size(), 5u);
    struct Case {
        float value;
        int shown;
    } cases[] = {{0.0f, 0}, {0.001f, 1}, {0.199f, 1}, {0.2f, 2}, {0.39f, 2}, {0.4f, 3},
                 {0.6f, 4}, {0.79f, 4}, {0.8f, 5}, {1.0f, 5}, {-1.0f, 0}, {7.0f, 5}};
    for (const Case& c : cases) {
        clay->SetCollectAmount(c.value);
        EXPECT_EQ(clay->shownLevels(), c.shown) << "value " << c.value;
    }
}

// Follows the number of visible rocks through two drops. A drop hides the shown embedded rocks and
// puts a loose copy in place of each, so the total stays the same while the kind changes.
TEST(ScoopLoad, DropCopiesOnlyTheRocksOfNewlyShownLevels) {
    Bucket b;
    ASSERT_NE(b.scoop, nullptr);
    CollectedClay* clay = b.scoop->GetCollectedClay();
    // Counts rocks on active objects, which takes in embedded rocks on shown levels as well as
    // loose copies.
    auto looseRocks = [&] { return static_cast<int>(FindObjectsOfType<CollactableRock>().size()); };
    const int embedded = static_cast<int>(clay->embeddedRocks().size());
    ASSERT_EQ(embedded, 10);
    for (const auto& rb : clay->embeddedRocks()) EXPECT_FALSE(rb->isKinematic);
    EXPECT_EQ(looseRocks(), 0) << "hidden levels show no rocks";

    clay->SetCollectAmount(0.2f);  // two levels, two rocks each
    EXPECT_EQ(looseRocks(), 4);
    clay->Drop();
    b.Frames(1);
    EXPECT_EQ(looseRocks(), 4) << "the shown rocks were swapped for loose copies";
    for (CollactableRock* r : FindObjectsOfType<CollactableRock>()) {
        EXPECT_FALSE(r->rb->isKinematic);
        EXPECT_TRUE(r->rb->useGravity) << "a loose copy falls";
    }
    int hiddenEmbedded = 0;
    // Looks at each rock's own active flag, which a hidden parent level does not alter, so this
    // counts the rocks that the drop itself switched off.
    for (const auto& rb : clay->embeddedRocks()) hiddenEmbedded += !rb->gameObject()->activeSelf();
    EXPECT_EQ(hiddenEmbedded, 4);

    clay->Drop();  // nothing newly shown
    b.Frames(1);
    EXPECT_EQ(looseRocks(), 4);

    // 0.45 passes the 0.4 step and shows two more embedded rocks beside the four loose ones. The
    // drop swaps just those two: 4 + 2 = 6.
    clay->SetCollectAmount(0.45f);  // the third level joins
    clay->Drop();
    b.Frames(1);
    EXPECT_EQ(looseRocks(), 6);

    clay->ResetClay();
    b.Frames(1);
    EXPECT_EQ(clay->shownLevels(), 0);
    // The reset hides the levels but switches every embedded rock back on inside them, ready to
    // appear when its level is next shown.
    for (const auto& rb : clay->embeddedRocks()) EXPECT_TRUE(rb->gameObject()->activeSelf());
}

TEST(ScoopLoad, TheSpaceKeyDrops) {
    Bucket b;
    ASSERT_NE(b.scoop, nullptr);
    CollectedClay* clay = b.scoop->GetCollectedClay();
    // 0.1 shows the first level alone, so the key press has two rocks to swap and the check at the
    // end expects 2 hidden.
    clay->SetCollectAmount(0.1f);
    auto& input = b.world.GetSystem<InputSystem>();
    input.Queue(InputEvent::Key("Space", true));
    b.Frames(1);
    input.Queue(InputEvent::Key("Space", false));
    b.Frames(1);
    int hidden = 0;
    for (const auto& rb : clay->embeddedRocks()) hidden += !rb->gameObject()->activeSelf();
    EXPECT_EQ(hidden, 2);
}

// Swings the bucket while all levels are shown, with one rock detached beforehand, and expects
// every rock at its resting place in its level.
TEST(ScoopLoad, ShownRocksRideInTheirLevelWhereverTheBucketGoes) {
    Bucket b;
    ASSERT_NE(b.scoop, nullptr);
    CollectedClay* clay = b.scoop->GetCollectedClay();
    clay->SetCollectAmount(1.0f);
    b.Frames(1);
    // Local positions are kept because they do not change when the bucket moves, so any difference
    // later means a rock slipped.
    std::vector<Vector3> rest;
    for (const auto& rb : clay->embeddedRocks()) rest.push_back(rb->transform()->localPosition());
    Transform* level = clay->embeddedRocks()[0]->transform()->parent();
    // The mouth lets go of a rock passing out of it, as it does of a loose lump.
    clay->embeddedRocks()[0]->transform()->SetParent(nullptr, true);
    // Moves the scoop's parent where it has one, so the whole tool travels and not just the
    // curling part.
    Transform* bucket = b.scoop->transform()->parent() ? b.scoop->transform()->parent() : b.scoop->transform();
    for (int i = 0; i < 60; ++i) {  // swing 3 m away in a second
        bucket->SetPosition(bucket->position() + Vector3(0.05f, 0, 0));
        b.Frames(1);
    }
    EXPECT_EQ(clay->embeddedRocks()[0]->transform()->parent(), level) << "back in its level";
    for (size_t i = 0; i < rest.size(); ++i) {
        Vector3 d = clay->embeddedRocks()[i]->transform()->localPosition() - rest[i];
        EXPECT_LT(d.magnitude(), 1e-3f) << "rock " << i << " was left behind";
    }
}

// A loose lump next to the bucket, its collider handed to the trigger reports.
struct Lump {
    // Declared first because the initialisers below add their components to it.
    GameObject* go = GameObject::Create("Lump");
    BoxCollider* col = go->AddComponent<BoxCollider>();
    Rigidbody* rb = go->AddComponent<Rigidbody>();
    CollactableRock* rock = go->AddComponent<CollactableRock>();
    // Kinematic at the start, so that the mouth setting it free shows up as a change.
    Lump() { rb->isKinematic = true; }
};

// Plays a lump's way through the bucket by calling the trigger reports directly, without any tick
// or simulation.
TEST(ScoopMouth, LumpsLeavingTheBucketLoseTheirPitFlagAndTheirCarrier) {
    Bucket b;
    ASSERT_NE(b.scoop, nullptr);
    Lump lump;
    lump.rock->isInArea = true;
    lump.go->transform()->SetParent(b.scoop->transform());
    GameObject* stranger = GameObject::Create("Stone");
    auto* strangerCol = stranger->AddComponent<BoxCollider>();

    // Two reports of the same lump and one of an object without the rock component must leave a
    // single entry.
    b.scoop->OnTriggerEnter(lump.col);
    b.scoop->OnTriggerEnter(lump.col);
    b.scoop->OnTriggerEnter(strangerCol);
    EXPECT_EQ(b.scoop->Rocks().size(), 1u);
    b.scoop->Mouth()->OnTriggerEnter(lump.col);
    EXPECT_FALSE(lump.rb->isKinematic) << "a lump in the mouth falls freely";
    EXPECT_TRUE(lump.rock->isInArea);

    b.scoop->OnTriggerExit(lump.col);
    b.scoop->Mouth()->OnTriggerExit(lump.col);
    EXPECT_FALSE(lump.rock->isInArea);
    EXPECT_TRUE(b.scoop->Rocks().empty());
    EXPECT_EQ(lump.go->transform()->parent(), nullptr);

    // The lump is no longer on the bucket's list, so a further exit report has to leave the flag
    // as it is.
    lump.rock->isInArea = true;  // back in the pit
    b.scoop->OnTriggerExit(lump.col);
    EXPECT_TRUE(lump.rock->isInArea) << "only lumps the bucket held are cleared";
}

TEST(ScoopStage, ResetOpensTheMouthAndTheBucketAndPrepareClosesTheMouth) {
    Bucket b;
    ASSERT_NE(b.scoop, nullptr);
    LogCapture log;
    b.scoop->SetPosture(1.0f);
    // Turns the mouth's collider solid; the reset below has to make it a trigger again.
    b.scoop->PrepareToChange();
    EXPECT_FALSE(b.scoop->Mouth()->Col()->isTrigger);
    b.scoop->Reset();
    EXPECT_TRUE(log.Contains("SCoop Resettes"));
    EXPECT_TRUE(b.scoop->Mouth()->Col()->isTrigger);
    // Opening from the shut posture takes about 60 ticks, and the carrying flag falls just after,
    // so 70 leave some room.
    b.Frames(70);
    EXPECT_FLOAT_EQ(b.scoop->posture(), 0.0f);
    EXPECT_FALSE(b.scoop->handIsActive);
    EXPECT_EQ(b.scoop->GetMainShaftLocalAngle(), (Vector3{0, 0, -90}));
}

}  // namespace

namespace {

// A block on `layer` just inside the reach of the bucket's probe along `dir`.
GameObject* BlockBeside(Scoop* scoop, Vector3 dir, const char* layer) {
    Bounds b = scoop->transform()->Find("ModelHolder")->GetChild(0)->gameObject()->GetComponent<MeshRenderer>()->bounds();
    GameObject* block = GameObject::Create("Block");
    block->SetLayer(Layers::NameToLayer(layer));
    block->AddComponent<BoxCollider>();
    // For a direction along an axis the dot product picks the matching half size of the box; the
    // absolute value keeps it positive for down and left.
    const float reach = std::fabs(Vector3::Dot(b.extents, dir));
    // A unit box at this scale has a half size of 0.2, the figure added below. With a reach of 1
    // the centre goes to 0.7 and the near face to 0.5.
    block->transform()->SetLocalScale({0.4f, 0.4f, 0.4f});
    // Its near face halfway along the centre ray, which reaches the box face.
    block->transform()->SetPosition(b.center + dir * (reach * 0.5f + 0.2f));
    return block;
}

// Runs six cases in four directions, 24 in all, each with a new bucket so that no block is left
// over from the one before.
TEST(ScoopPermissions, AnOpenBucketIsStoppedOnlyByVehiclesAShutOneAlsoByTerrain) {
    struct Case {
        bool shut;
        const char* layer;
        bool allowed;
    } cases[] = {{false, "Terrain", true}, {false, "Vehicle", false}, {false, "Rock", true},
                 {true, "Terrain", false}, {true, "Vehicle", false}, {true, "Rock", true}};
    for (const Case& c : cases) {
        for (int d = 0; d < 4; ++d) {
            Bucket b;
            ASSERT_NE(b.scoop, nullptr);
            // Sets the state directly, without running a switch sequence, so no ticks are needed.
            b.scoop->SetIsActive(c.shut);
            const Vector3 right = b.scoop->transform()->right();
            const Vector3 dirs[] = {Vector3::up(), Vector3::down(), right, -right};
            GameObject* block = BlockBeside(b.scoop, dirs[d], c.layer);
            // No tick runs between placing the block and probing, so the physics side has to be
            // told of the new transforms here.
            Physics::SyncTransforms();
            // The answers must stay in the same order as the directions above, since one index
            // reads both.
            const bool answers[] = {b.scoop->CanMoveYUp(), b.scoop->CanMoveYDown(), b.scoop->CanMoveXRight(),
                                    b.scoop->CanMoveXLeft()};
            EXPECT_EQ(answers[d], c.allowed) << (c.shut ? "shut" : "open") << " bucket, " << c.layer << " block, direction " << d;
            // With the block gone all four directions must be free, which shows that the refusal
            // came from the block and not from the bucket's own colliders.
            block->SetActive(false);
            Physics::SyncTransforms();
            EXPECT_TRUE(b.scoop->CanMoveYUp() && b.scoop->CanMoveYDown() && b.scoop->CanMoveXRight() &&
                        b.scoop->CanMoveXLeft());
        }
    }
}

}  // namespace
