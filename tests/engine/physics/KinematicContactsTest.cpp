/*
 * Checks that two kinematic bodies report contact with each other when at least one has
 * kinematicContacts set, and otherwise ignore each other. The fixture makes boxes carrying a
 * Reports counter; the test drives one box into the other, rests it there, pulls it out and
 * compares the counts on both sides.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"

using namespace eng;
using phys_test::PhysicsFixture;

namespace {

/// Counts the solid contact reports its object gets.
class Reports : public Component {
public:
    int enters = 0, stays = 0, exits = 0;
    void OnCollisionEnter(const Collision& c) override {
        ++enters;
        // Runs inside Step, so a failure is recorded against the running test, which then carries
        // on.
        if (c.contactCount() == 0) ADD_FAILURE() << "an enter report without contact points";
    }
    void OnCollisionStay(const Collision&) override { ++stays; }
    void OnCollisionExit(const Collision&) override { ++exits; }
};

class KinematicContacts : public PhysicsFixture {
protected:
    Rigidbody* Kinematic(const char* name, Vector3 at, bool meetsKinematic) {
        BoxCollider* box = MakeBox(name, at, {1, 1, 1}, 1);
        auto* rb = box->GetComponent<Rigidbody>();
        rb->isKinematic = true;
        rb->kinematicContacts = meetsKinematic;
        box->gameObject()->AddComponent<Reports>();
        return rb;
    }
};

TEST_F(KinematicContacts, TwoKinematicBodiesMeetOnlyWhenOneAsks) {
    struct Case {
        const char* name;
        bool aAsks, bAsks;
        bool meet;
    };
    const Case cases[] = {
        {"neither asks", false, false, false},
        {"the mover asks", true, false, true},
        {"the one standing still asks", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody* a = Kinematic("A", {-3, 0, 0}, c.aAsks);
        Rigidbody* b = Kinematic("B", {0, 0, 0}, c.bAsks);
        Step();
        // A moves into B, stays inside it for a while, then leaves.
        for (int i = 0; i < 10; ++i) {
            // The boxes overlap once the centres are less than 1 apart. Step 7 ends at x = -1.11,
            // step 8 at -0.84 and step 10 at -0.3.
            a->transform()->SetPosition({-3 + 0.27f * static_cast<float>(i + 1), 0, 0});
            Step();
        }
        // With the last moves this gives about eight steps of overlap: one Enter and some seven
        // Stays, well over the 3 asked for below.
        Step(5);
        EXPECT_EQ(b->transform()->position(), (Vector3{0, 0, 0}));  // nothing pushes the other
        a->transform()->SetPosition({-5, 0, 0});
        Step(2);
        for (Rigidbody* rb : {a, b}) {
            auto* r = rb->GetComponent<Reports>();
            EXPECT_EQ(r->enters, c.meet ? 1 : 0) << rb->name();
            EXPECT_EQ(r->exits, c.meet ? 1 : 0) << rb->name();
            if (c.meet) {
                EXPECT_GT(r->stays, 3) << rb->name();
            }
        }
        // Removed at once, because the next case builds its boxes in the same places and a
        // leftover B would meet the new A.
        world.DestroyImmediate(a->gameObject());
        world.DestroyImmediate(b->gameObject());
    }
}

}  // namespace
