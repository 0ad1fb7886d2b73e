/*
 * Checks which trigger and collision reports objects receive, in what order and with what data.
 * ContactLog sits on an object and turns the callbacks into lines of text that the tests compare.
 * Trigger scenarios are table driven: each case builds its scene around a zone, steps it, and
 * ZoneHearsExactly compares the squeezed log with the expected sequence. The remaining tests check
 * single topics, such as compound bodies, impact data, callbacks that destroy objects, and
 * sleeping pairs. A new pair reports Enter in its first step and Stay from the next one on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "PhysicsFixture.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

using namespace eng;
using phys_test::PhysicsFixture;

namespace {

/// Writes every contact report it gets as "<report> <other>".
class ContactLog : public Component {
public:
    std::vector<std::string> lines;
    // Copies of the enter reports alone, kept so that a test can inspect an impact after the
    // stepping is over.
    std::vector<Collision> collisions;
    // Optional hook, run after the line is logged, so the report counts even if the hook destroys
    // or deactivates the other object.
    std::function<void(Collider*)> onTriggerEnter;

    void OnTriggerEnter(Collider* c) override {
        lines.push_back("TriggerEnter " + c->name());
        if (onTriggerEnter) onTriggerEnter(c);
    }
    void OnTriggerStay(Collider* c) override { lines.push_back("TriggerStay " + c->name()); }
    void OnTriggerExit(Collider* c) override { lines.push_back("TriggerExit " + c->name()); }
    void OnCollisionEnter(const Collision& c) override {
        lines.push_back("CollisionEnter " + c.collider->name());
        collisions.push_back(c);
    }
    void OnCollisionStay(const Collision& c) override { lines.push_back("CollisionStay " + c.collider->name()); }
    void OnCollisionExit(const Collision& c) override { lines.push_back("CollisionExit " + c.collider->name()); }

    int Count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }
    /// The lines with repeats of the same line squeezed into one.
    std::vector<std::string> Runs() const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (out.empty() || out.back() != l) out.push_back(l);
        return out;
    }
};

using Lines = std::vector<std::string>;

/// One trigger scenario: builds the scene, drives it, and names what the zone should have seen.
struct TriggerCase {
    const char* name;
    // Receives the base fixture, which the cases cast down to TriggerReports. That cast is valid
    // because ZoneHearsExactly, the caller, passes itself.
    std::function<void(PhysicsFixture&, BoxCollider* zone)> run;
    Lines zoneRuns;
};

// Found by GoogleTest when it prints a parameter, so a failure shows the case name instead of the
// raw bytes of the struct.
void PrintTo(const TriggerCase& c, std::ostream* os) { *os << c.name; }

// The using declarations make the fixture's helpers public, because the case lambdas and Body call
// them from outside the class.
class TriggerReports : public PhysicsFixture, public testing::WithParamInterface<TriggerCase> {
public:
    using PhysicsFixture::MakeBox;
    using PhysicsFixture::Step;
};

// Moves a transform by hand, one step's worth at a time. The 0.02 has to match the fixed step for
// velocity to be in metres per second: 5 m/s is 0.1 m per step, so 60 steps go from x = -3 to x =
// 3.
void Glide(PhysicsFixture& f, Transform* t, Vector3 velocity, int steps, std::function<void(PhysicsFixture&)> step) {
    for (int i = 0; i < steps; ++i) {
        t->Translate(velocity * 0.02f, true);
        step(f);
    }
}

// A floating unit cube. Gravity is off so that it stays where a case puts it; the mass of 1 is
// what gives it a Rigidbody.
BoxCollider* Body(TriggerReports& f, const char* name, Vector3 p, bool kinematic) {
    BoxCollider* b = f.MakeBox(name, p, {1, 1, 1}, 1);
    auto* rb = b->GetComponent<Rigidbody>();
    rb->useGravity = false;
    rb->isKinematic = kinematic;
    return b;
}

auto StepOnce = [](PhysicsFixture& f) { static_cast<TriggerReports&>(f).Step(); };

const TriggerCase kTriggerCases[] = {
    {"DynamicBodyPassesThrough",
     [](PhysicsFixture& f, BoxCollider*) {
         BoxCollider* b = Body(static_cast<TriggerReports&>(f), "lump", {-3, 0, 0}, false);
         // The zone reaches to ±1 and the lump adds 0.5, so they overlap while the lump's centre
         // is between -1.5 and 1.5. The 60 steps carry it from -3 to 3, clear of both ends.
         b->GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});
         static_cast<TriggerReports&>(f).Step(60);
     },
     {"TriggerEnter lump", "TriggerStay lump", "TriggerExit lump"}},
    {"KinematicBodyMovedThrough",
     [](PhysicsFixture& f, BoxCollider*) {
         BoxCollider* b = Body(static_cast<TriggerReports&>(f), "hook", {-3, 0, 0}, true);
         Glide(f, b->transform(), {5, 0, 0}, 60, StepOnce);
     },
     {"TriggerEnter hook", "TriggerStay hook", "TriggerExit hook"}},
    {"StaticColliderIsNeverReported",
     [](PhysicsFixture& f, BoxCollider*) {
         // Overlaps the zone from the start, but neither has a Rigidbody, and two static colliders
         // make no report.
         static_cast<TriggerReports&>(f).MakeBox("wall", {0.5f, 0, 0});
         static_cast<TriggerReports&>(f).Step(10);
     },
     {}},
    {"BoundingBoxesOverlapButShapesDoNot",
     [](PhysicsFixture& f, BoxCollider*) {
         // A ball near the zone's corner: their boxes overlap, the ball does not touch.
         auto* ball = GameObject::Create("ball");
         // The ball's box starts at 0.8 on each axis, inside the zone's corner at 1. The ball's
         // centre is 0.3 * √3 = 0.52 from that corner, just more than its radius of 0.5.
         ball->transform()->SetPosition({1.3f, 1.3f, 1.3f});
         ball->AddComponent<Rigidbody>()->useGravity = false;
         ball->AddComponent<SphereCollider>()->radius = 0.5f;
         static_cast<TriggerReports&>(f).Step(10);
     },
     {}},
    {"DeactivatedWhileInside",
     [](PhysicsFixture& f, BoxCollider*) {
         BoxCollider* b = Body(static_cast<TriggerReports&>(f), "lump", {0, 0, 0}, false);
         static_cast<TriggerReports&>(f).Step(3);
         // Going inactive inside the zone must count as leaving, and coming back as a fresh Enter.
         b->gameObject()->SetActive(false);
         static_cast<TriggerReports&>(f).Step(3);
         b->gameObject()->SetActive(true);
         static_cast<TriggerReports&>(f).Step(2);
     },
     {"TriggerEnter lump", "TriggerStay lump", "TriggerExit lump", "TriggerEnter lump", "TriggerStay lump"}},
    {"LayersThatDoNotCollide",
     [](PhysicsFixture& f, BoxCollider* zone) {
         BoxCollider* b = Body(static_cast<TriggerReports&>(f), "lump", {0, 0, 0}, false);
         b->gameObject()->SetLayer(Layers::NameToLayer("Lump"));
         Layers::SetCollides(zone->gameObject()->layer(), Layers::NameToLayer("Lump"), false);
         static_cast<TriggerReports&>(f).Step(5);
     },
     {}},
    {"ZoneTurnedSolid",
     [](PhysicsFixture& f, BoxCollider* zone) {
         Body(static_cast<TriggerReports&>(f), "lump", {0, 0, 0}, false);
         static_cast<TriggerReports&>(f).Step(2);
         // The overlap itself does not change. The pair has to end as a trigger and start again as
         // a collision, in that order.
         zone->isTrigger = false;
         static_cast<TriggerReports&>(f).Step(2);
     },
     {"TriggerEnter lump", "TriggerStay lump", "TriggerExit lump", "CollisionEnter lump", "CollisionStay lump"}},
    {"ZoneDisabled",
     [](PhysicsFixture& f, BoxCollider* zone) {
         Body(static_cast<TriggerReports&>(f), "lump", {0, 0, 0}, false);
         static_cast<TriggerReports&>(f).Step(2);
         zone->SetEnabled(false);  // the zone leaves: it hears nothing more
         static_cast<TriggerReports&>(f).Step(3);
     },
     {"TriggerEnter lump", "TriggerStay lump"}},
};

TEST_P(TriggerReports, ZoneHearsExactly) {
    BoxCollider* zone = MakeBox("zone", {0, 0, 0}, {2, 2, 2});
    zone->isTrigger = true;
    auto* log = zone->gameObject()->AddComponent<ContactLog>();
    GetParam().run(*this, zone);
    EXPECT_EQ(log->Runs(), GetParam().zoneRuns);
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, TriggerReports, testing::ValuesIn(kTriggerCases),
                         [](const testing::TestParamInfo<TriggerCase>& i) { return std::string(i.param.name); });

class Contacts : public PhysicsFixture {};

TEST_F(Contacts, BothSidesHearATrigger) {
    BoxCollider* zone = MakeBox("zone", {0, 0, 0}, {2, 2, 2});
    zone->isTrigger = true;
    BoxCollider* lump = MakeBox("lump", {0, 0, 0}, {1, 1, 1}, 1);
    lump->GetComponent<Rigidbody>()->useGravity = false;
    auto* zoneLog = zone->gameObject()->AddComponent<ContactLog>();
    auto* lumpLog = lump->gameObject()->AddComponent<ContactLog>();
    Step(2);
    // Compares the raw lines rather than Runs, which pins one report per step: Enter in the first,
    // Stay in the second.
    EXPECT_EQ(zoneLog->lines, (Lines{"TriggerEnter lump", "TriggerStay lump"}));
    EXPECT_EQ(lumpLog->lines, (Lines{"TriggerEnter zone", "TriggerStay zone"}));
}

TEST_F(Contacts, CompoundPartsReportToTheirObjectAndTheBody) {
    GameObject* bucket = GameObject::Create("bucket");
    auto* rb = bucket->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    GameObject* mouth = GameObject::Create("mouth");
    mouth->transform()->SetParent(bucket->transform(), false);
    mouth->AddComponent<BoxCollider>()->isTrigger = true;
    auto* bucketLog = bucket->AddComponent<ContactLog>();
    auto* mouthLog = mouth->AddComponent<ContactLog>();
    BoxCollider* lump = MakeBox("lump", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, 1);
    lump->GetComponent<Rigidbody>()->useGravity = false;
    Step();
    EXPECT_EQ(mouthLog->lines, Lines{"TriggerEnter lump"});
    // The bucket has no collider of its own; it hears this because it holds the body the mouth
    // belongs to. Each object gets the report once.
    EXPECT_EQ(bucketLog->lines, Lines{"TriggerEnter lump"});
}

TEST_F(Contacts, LandingReportsContactsAndImpactVelocity) {
    Terrain* terrain = MakeTerrain();
    BoxCollider* box = MakeBox("box", {0, 3.5f, 0}, {1, 1, 1}, 1);
    auto* log = box->gameObject()->AddComponent<ContactLog>();
    auto* groundLog = terrain->gameObject()->AddComponent<ContactLog>();
    Step(60);
    ASSERT_EQ(log->Count("CollisionEnter DeformableTerrain"), 1);
    EXPECT_EQ(log->Count("CollisionExit DeformableTerrain"), 0);
    // The 1 m fall takes about 0.45 s, some 23 of the 60 steps, which leaves well over 20 for Stay
    // reports.
    EXPECT_GT(log->Count("CollisionStay DeformableTerrain"), 20);
    EXPECT_EQ(groundLog->Count("CollisionEnter box"), 1);

    const Collision& hit = log->collisions.at(0);
    // The terrain has no Rigidbody, so the report names its collider and transform but no body.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.transform, terrain->transform());
    ASSERT_GT(hit.contactCount(), 0);
    for (const ContactPoint& p : hit.contacts) {
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f);  // from the ground towards the box
        EXPECT_NEAR(p.point.y, 2.0f, 0.1f);
        EXPECT_LT(p.separation, 0.011f);
        EXPECT_EQ(p.thisCollider, box);
        EXPECT_EQ(p.otherCollider->name(), "DeformableTerrain");
    }
    // Fell 1 m: about 4.4 m/s, the ground seen coming up.
    EXPECT_NEAR(hit.relativeVelocity.y, 4.4f, 0.3f);
    EXPECT_GT(hit.impulse.y, 0.0f);
    // Each side gets the same contact seen from its own end, so the normals are exact opposites.
    EXPECT_EQ(groundLog->collisions.at(0).GetContact(0).normal.y, -hit.GetContact(0).normal.y);

    box->transform()->SetPosition({0, 6, 0});
    Step();
    EXPECT_EQ(log->lines.back(), "CollisionExit DeformableTerrain");
    EXPECT_EQ(groundLog->lines.back(), "CollisionExit box");
}

TEST_F(Contacts, CallbacksMayDestroyOrDeactivateWhatTheyTouch) {
    BoxCollider* zone = MakeBox("zone", {0, 0, 0}, {4, 4, 4});
    zone->isTrigger = true;
    auto* log = zone->gameObject()->AddComponent<ContactLog>();
    // Changes the scene while reports are being handed out. The other lumps must still get theirs,
    // whatever happened to the ones before them.
    log->onTriggerEnter = [](Collider* other) {
        if (other->name() == "doomed") Destroy(other->gameObject());
        else other->gameObject()->SetActive(false);
    };
    for (const char* name : {"doomed", "hidden", "doomed"}) {
        BoxCollider* b = MakeBox(name, {0, 0, 0}, {1, 1, 1}, 1);
        b->GetComponent<Rigidbody>()->useGravity = false;
    }
    Step(3);
    // Two lumps share this name, so the count of 2 means one Enter for each.
    EXPECT_EQ(log->Count("TriggerEnter doomed"), 2);
    EXPECT_EQ(log->Count("TriggerEnter hidden"), 1);
    EXPECT_EQ(log->Count("TriggerExit hidden"), 1);  // the deactivated one leaves properly
    EXPECT_EQ(physics().bodyCount(), 0);
}

TEST_F(Contacts, SleepingPairsStayTouchingButQuiet) {
    MakeTerrain();
    BoxCollider* box = MakeBox("box", {0, 2.55f, 0}, {1, 1, 1}, 1);
    auto* log = box->gameObject()->AddComponent<ContactLog>();
    Step(300);
    ASSERT_TRUE(box->GetComponent<Rigidbody>()->IsSleeping());
    size_t heard = log->lines.size();
    Step(20);
    // A sleeping pair sends no Stay, and no Exit either.
    EXPECT_EQ(log->lines.size(), heard);
    box->GetComponent<Rigidbody>()->WakeUp();
    Step();
    EXPECT_EQ(log->lines.back(), "CollisionStay DeformableTerrain");
    // Still one after waking: the pair was remembered through the sleep, so contact resumes with
    // Stay.
    EXPECT_EQ(log->Count("CollisionEnter DeformableTerrain"), 1);
}

}  // namespace
