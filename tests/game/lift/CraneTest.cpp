/*
 * Drives a claw through grabbing and releasing in a simulated site, then asks both claw and magnet
 * when they may be lowered. The claw takes a candidate that its reach volume reported while it was
 * open, so the tests place an object, run a few frames and only then shut it. The parameterized
 * probe builds one ground slab and, if the case asks, a load, then compares the tool's answers
 * with the case.
 */
#include "LiftFixture.h"

#include "engine/tween/Tween.h"

namespace lift {
namespace {

// The base class builds the world and ground first, then these members initialize in declaration
// order, so the anchor is read from a finished crane.
struct CraneTest : LiftSite {
    Crane* crane = MakeTool<Crane>({0, 3, 0});
    Transform* anchor = crane->MovableObjectAnchor();
    int picks = 0;

    MovableObject* Loose(const char* name, Vector3 at) {
        MovableObject* o = MakeObject(name, at);
        // Objects count as placed from creation, and the claw does not take a placed one, so the
        // flag is cleared here.
        o->SetIsPlaced(false);
        o->OnPicked.Add([this](MovableObject*) { ++picks; });
        return o;
    }
};

TEST_F(CraneTest, ShutOverAnObjectItSnapsTheObjectToTheAnchorAtOnce) {
    // The beam starts 0.1 off centre and 0.5 under the anchor (y 2.4). The exact offset expected
    // below, with no frame run after shutting, therefore rules out an ease.
    MovableObject* beam = Loose("MovableObjectBeam", {0.1f, 1.9f, 0});
    LogCapture log;
    Seconds(0.06f);
    ASSERT_TRUE(crane->IsMovableObjectInRange());
    EXPECT_TRUE(log.Contains("isMovableObjectInRange= True"));
    Switch(crane, true);
    ASSERT_TRUE(crane->IsHoldingObject());
    EXPECT_EQ(beam->transform()->parent(), anchor);
    EXPECT_EQ(beam->transform()->localPosition(), Vector3(0, -0.3f, 0));
    EXPECT_TRUE(beam->Body()->isKinematic);
    EXPECT_TRUE(beam->isPicked);
    EXPECT_EQ(picks, 1);
    EXPECT_TRUE(log.Contains("Crane: Grabbed object -> MovableObjectBeam"));

    // Opening lets go through UnPick.
    Switch(crane, false);
    EXPECT_FALSE(crane->IsHoldingObject());
    EXPECT_EQ(beam->transform()->parent(), nullptr);
    EXPECT_FALSE(beam->Body()->isKinematic);
    EXPECT_FALSE(beam->isPicked);
    EXPECT_TRUE(log.Contains("Crane: Released object -> MovableObjectBeam"));
}

TEST_F(CraneTest, AClawThatComesDownShutTakesNothingUntilItOpensAndShutsAgain) {
    Switch(crane, true);
    Frame();
    MovableObject* pipe = Loose("MovableObjectPipe", {0, 1.9f, 0});
    Seconds(0.06f);
    ASSERT_TRUE(crane->IsMovableObjectInRange());
    Switch(crane, true);  // shut again while shut: no candidate was recorded
    EXPECT_FALSE(crane->IsHoldingObject());
    // No frame runs between this opening and the next shutting, so the grab relies on the pipe
    // already in reach, not on a new physics step.
    Switch(crane, false);
    EXPECT_FALSE(crane->IsHoldingObject());
    Switch(crane, true);
    EXPECT_TRUE(crane->IsHoldingObject());
    EXPECT_EQ(pipe->transform()->parent(), anchor);
}

TEST_F(CraneTest, ACandidateThatLeftTheReachOrWasPlacedIsNotTakenAtShuttingTime) {
    struct Case {
        const char* name;
        void (*change)(CraneTest&, MovableObject*);
    };
    const Case cases[] = {
        {"moved out of reach", [](CraneTest& t, MovableObject* o) {
             // The reach ends 0.6 from the centre; the steps after the move let it notice the
             // departure.
             o->transform()->SetPosition({5, 1.9f, 0});
             t.Seconds(0.06f);
         }},
        {"placed meanwhile", [](CraneTest&, MovableObject* o) { o->SetIsPlaced(true); }},
    };
    for (const Case& c : cases) {
        MovableObject* crate = Loose("MovableObjectCrate", {0, 1.9f, 0});
        Seconds(0.06f);
        ASSERT_EQ(crane->CurrentMovableObject(), crate->gameObject()) << c.name;
        c.change(*this, crate);
        // Keep something in reach so that the in-range flag alone would let the grab through.
        MovableObject* other = MakeObject("MovableObjectOther", {0.3f, 2.2f, 0.3f});
        // The other object keeps its placed flag, so the claw cannot take it in the crate's stead.
        Seconds(0.06f);
        Switch(crane, true);
        EXPECT_FALSE(crane->IsHoldingObject()) << c.name;
        EXPECT_NE(crate->transform()->parent(), anchor) << c.name;
        EXPECT_FALSE(crate->isPicked) << c.name;
        // Both cases share one crane, so it is opened and its reach emptied before the next crate.
        Switch(crane, false);
        Destroy(crate->gameObject());
        Destroy(other->gameObject());
        Seconds(0.06f);
    }
}

TEST_F(CraneTest, TheJawsShutInFourTenthsAndOpenInThreeQuartersOfASecond) {
    // The fixture lists the right jaw first. Open, the jaws stand at 50 and -50 degrees, the
    // second read back as 310.
    auto& parts = FieldOf<std::vector<Ref<GameObject>>>(crane->HandController(), "CraneHandController", "craneHandParts");
    Transform* right = parts[0]->transform();
    Transform* left = parts[1]->transform();
    Switch(crane, false);
    Seconds(0.76f);
    EXPECT_NEAR(right->localEulerAngles().z, 50, 0.01f);
    EXPECT_NEAR(left->localEulerAngles().z, 310, 0.01f);
    Switch(crane, true);
    Seconds(0.2f);  // OutSine at half time: sin(45 deg) of the way
    EXPECT_NEAR(right->localEulerAngles().z, 50 * (1 - 0.7071f), 0.6f);
    Seconds(0.22f);
    EXPECT_NEAR(right->localEulerAngles().z, 0, 0.01f);
    // An angle just under 360 counts as nearly 0: 359.995 + 180 wraps to 179.995, which gives
    // -0.005.
    EXPECT_NEAR(std::fmod(left->localEulerAngles().z + 180, 360) - 180, 0, 0.01f);
    EXPECT_EQ(crane->GetMainShaftLocalAngle(), Vector3(0, 0, -40));
}

struct ProbeCase {
    const char* name;
    bool magnet;
    float groundTop;  // a Terrain slab under the tool, its top at this height
    bool carrying;
    bool mayLower;
    float depth = 0.1f;  // the slab's thickness
};

struct LiftProbe : LiftSite, testing::WithParamInterface<ProbeCase> {};

// The tool's model spans y 2.8 to 3.0; a carried load hangs 0.3 under the
// anchor, from y 1.85 to 2.35. The centre ray down reaches the box's bottom
// face, so only ground that touches the box blocks.
TEST_P(LiftProbe, WhileCarryingItIsTheLoadThatMustStayClearOfTheGround) {
    const ProbeCase& c = GetParam();
    GameObject* slab = GameObject::Create("Slab");
    slab->SetLayer(kTerrain);
    // Places the top at groundTop: 1.9 with depth 0.1 gives a centre at 1.85 and a bottom at 1.8.
    slab->transform()->SetPosition({0, c.groundTop - c.depth / 2, 0});
    slab->AddComponent<BoxCollider>()->size = {0.4f, c.depth, 0.4f};
    LiftingTool* tool = c.magnet ? static_cast<LiftingTool*>(MakeTool<Magnet>({0, 3, 0}))
                                 : static_cast<LiftingTool*>(MakeTool<Crane>({0, 3, 0}));
    if (c.carrying) {
        // This is already the carrying height: 3 less 0.6 to the anchor less the 0.3 offset.
        MovableObject* load = MakeObject("MovableObjectLoad", {0, 2.1f, 0});
        load->SetIsPlaced(false);
        Frame();
        if (auto* m = dynamic_cast<Magnet*>(tool)) Switch(m, true);
        if (auto* k = dynamic_cast<Crane*>(tool)) Switch(k, true);
        // Gives the magnet the physics step its grab waits for and outlasts its half-second ease.
        Seconds(0.6f);
        ASSERT_TRUE(tool->IsHoldingObject());
    }
    EXPECT_EQ(tool->CanMoveYDown(), c.mayLower);
    EXPECT_TRUE(tool->CanMoveYUp());
}

// A carried load's bottom is at 1.85, so ground at 1.9 blocks and ground at 1.0 does not. An empty
// tool is measured from its model's bottom at 2.8, so 1.9 is clear and 2.85 blocks.
const ProbeCase kProbeCases[] = {
    {"MagnetEmptyClear", true, 1.9f, false, true},
    {"MagnetCarryingGroundUnderTheLoad", true, 1.9f, true, false},
    {"CraneEmptyClear", false, 1.9f, false, true},
    {"CraneCarryingGroundUnderTheLoad", false, 1.9f, true, false},
    {"CraneCarryingGroundFarBelow", false, 1.0f, true, true},
    {"MagnetEmptyGroundUnderTheModel", true, 2.85f, false, false},
    // Ground over the load's centre: every ray starts inside it and hits nothing,
    // yet lowering would push the load through the ground. Lifting it out stays allowed.
    {"MagnetCarryingALoadSunkIntoTheGround", true, 2.2f, true, false, 1.0f},
    {"CraneCarryingALoadSunkIntoTheGround", false, 2.2f, true, false, 1.0f},
};

// The case name becomes part of the test's name, so keep it unique and to letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, LiftProbe, testing::ValuesIn(kProbeCases),
                         [](const testing::TestParamInfo<ProbeCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace lift
