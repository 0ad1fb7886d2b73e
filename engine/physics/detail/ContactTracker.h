#pragma once
// Private to engine/physics: turns each step's touching collider pairs into
// enter, stay and exit reports and delivers them to the components.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace eng::detail {

/// One touching point, oriented for the pair's first collider.
struct TrackedContact {
    btVector3 point;
    btVector3 normal;  // from the second collider towards the first
    float separation;
};

/// One pair of colliders touching in a step; `a` has the lower id.
struct TrackedPair {
    uint64_t idA = 0, idB = 0;
    bool trigger = false;
    bool awake = true;  // stay reports are held back while both sides sleep
    Handle a, b;
    uint32_t firstContact = 0, contactCount = 0;
    btVector3 impulse{0, 0, 0};           // on the first collider
    btVector3 relativeVelocity{0, 0, 0};  // of the second relative to the first
};

/// A raw point as the step reported it, before grouping by pair.
struct RawContact {
    TrackedPair pair;
    TrackedContact contact;
    btScalar impulse;
};

class ContactTracker {
public:
    /// Starts collecting the touching points of a step.
    void Begin() { raw_.clear(); }
    void Add(const RawContact& c) { raw_.push_back(c); }
    /// Groups the points into pairs, compares with the last step and delivers
    /// the reports. Callbacks may add, remove or destroy anything.
    void FinishAndDispatch();
    /// A collider left the world: its partners get their exit on the next
    /// dispatch (the leaving side gets none, as it is disabled or inactive).
    void Forget(uint64_t id);
    /// Drops everything (shutdown).
    void Clear();

    /// Pairs touching after the last step, for tests.
    const std::vector<TrackedPair>& pairs() const { return pairs_; }

private:
    struct Exit {
        Handle self, other;
        bool trigger;
    };
    enum class Kind { Enter, Stay, Exit };
    struct Event {
        Kind kind;
        TrackedPair pair;
        bool fromOld;  // contacts live in the old list
    };

    void Deliver(const Event& e, bool sideA);

    std::vector<RawContact> raw_;
    std::vector<TrackedPair> pairs_, oldPairs_;
    std::vector<TrackedContact> contacts_, oldContacts_;
    std::vector<Exit> pendingExits_;
    std::vector<Event> events_;
};

}  // namespace eng::detail
