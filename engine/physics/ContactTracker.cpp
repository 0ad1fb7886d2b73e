/*
 * Turns the raw contacts of a physics step into enter, stay and exit callbacks on components.
 * FinishAndDispatch groups raw_ into pairs_ and contacts_, then compares the pairs with those of
 * the step before. Deliver reports each event to one side through ForEachReceiver, which resolves
 * the handles again before every call because a callback may destroy either collider. Forget
 * queues exits that the next FinishAndDispatch sends ahead of its own events.
 */
#include "engine/physics/detail/ContactTracker.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SafeCall.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"

namespace eng::detail {
namespace {

// The sort and the merge in FinishAndDispatch must share this order, or pairs that persist would
// be reported as exits and enters.
bool KeyLess(const TrackedPair& x, const TrackedPair& y) {
    if (x.idA != y.idA) return x.idA < y.idA;
    if (x.idB != y.idB) return x.idB < y.idB;
    return x.trigger < y.trigger;
}

// The trigger flag is part of the key, so a pair that turns from solid to trigger counts as one
// pair ending and another beginning.
bool SameKey(const TrackedPair& x, const TrackedPair& y) {
    return x.idA == y.idA && x.idB == y.idB && x.trigger == y.trigger;
}

Collider* Live(Handle h) { return dynamic_cast<Collider*>(Object::Resolve(h)); }

/// Calls `call` on every live component of the collider's object and, for a
/// compound part, of its body's object; stops when either collider goes away.
template <class F>
void ForEachReceiver(Handle selfHandle, Handle otherHandle, F&& call) {
    Collider* self = Live(selfHandle);
    if (!self) return;
    GameObject* objects[2] = {self->gameObject(), nullptr};
    // The second slot stays null when the body sits on the collider's own object, so its
    // components are not called twice.
    if (Rigidbody* rb = self->attachedRigidbody(); rb && rb->gameObject() != objects[0]) objects[1] = rb->gameObject();
    for (GameObject* go : objects) {
        if (!go) continue;
        // Indexed with the size read each time, since a callback may add or remove components and
        // invalidate iterators.
        for (size_t i = 0; i < go->components().size(); ++i) {
            Collider* s = Live(selfHandle);
            Collider* o = Live(otherHandle);
            // This ends the whole walk, so the body's object is not visited either.
            if (!s || !o || !go->activeInHierarchy()) return;
            Component* c = go->components()[i].get();
            if (c->destroyPending()) continue;
            call(c, s, o);
        }
    }
}

}  // namespace

void ContactTracker::FinishAndDispatch() {
    // Sorting puts all contacts of a pair side by side; being stable, it keeps their order within
    // the pair.
    std::stable_sort(raw_.begin(), raw_.end(), [](const RawContact& x, const RawContact& y) { return KeyLess(x.pair, y.pair); });
    // The last step's lists become the old ones, and the buffers from the step before are reused.
    oldPairs_.swap(pairs_);
    oldContacts_.swap(contacts_);
    pairs_.clear();
    contacts_.clear();
    for (const RawContact& r : raw_) {
        if (pairs_.empty() || !SameKey(pairs_.back(), r.pair)) {
            pairs_.push_back(r.pair);
            // Each pair owns a run of contacts_: sorted contacts P, P, Q give P first 0, count 2
            // and Q first 2, count 1.
            pairs_.back().firstContact = static_cast<uint32_t>(contacts_.size());
            pairs_.back().contactCount = 0;
            pairs_.back().impulse = btVector3(0, 0, 0);
        }
        TrackedPair& p = pairs_.back();
        // One awake contact is enough to make the whole pair awake.
        p.awake = p.awake || r.pair.awake;
        p.impulse += r.contact.normal * r.impulse;
        ++p.contactCount;
        contacts_.push_back(r.contact);
    }

    // Merge the sorted old and new lists into exits, enters and stays. Exits
    // go first, so a pair that changes role (trigger to solid) leaves before it enters.
    events_.clear();
    std::vector<Event> touching;
    size_t i = 0, j = 0;
    while (i < oldPairs_.size() || j < pairs_.size()) {
        // The smaller key is missing from the other list. Old A, B against new B, C gives A an
        // exit, B a stay and C an enter.
        if (j == pairs_.size() || (i < oldPairs_.size() && KeyLess(oldPairs_[i], pairs_[j]))) {
            events_.push_back({Kind::Exit, oldPairs_[i++], true});
        } else if (i == oldPairs_.size() || KeyLess(pairs_[j], oldPairs_[i])) {
            touching.push_back({Kind::Enter, pairs_[j++], false});
        } else {
            // A sleeping pair gets no stay report, but it remains in pairs_, so it does not exit
            // either.
            if (pairs_[j].awake) touching.push_back({Kind::Stay, pairs_[j], false});
            ++i;
            ++j;
        }
    }
    events_.insert(events_.end(), touching.begin(), touching.end());

    // Exits of colliders that left the world go first; then this step's reports.
    std::vector<Exit> exits;
    // Swapped out so that exits queued by Forget during these callbacks wait for the next call
    // instead of growing the list being walked.
    exits.swap(pendingExits_);
    for (const Exit& x : exits) {
        ForEachReceiver(x.self, x.other, [&](Component* c, Collider*, Collider* other) {
            if (x.trigger) {
                SafeCall(c, "OnTriggerExit", [&] { c->OnTriggerExit(other); });
            } else {
                // The pair's data is no longer kept, so velocity, impulse and contacts stay at
                // their defaults.
                Collision col;
                col.collider = other;
                col.rigidbody = other->attachedRigidbody();
                col.transform = col.rigidbody ? col.rigidbody->transform() : other->transform();
                col.gameObject = col.transform->gameObject();
                SafeCall(c, "OnCollisionExit", [&] { c->OnCollisionExit(col); });
            }
        });
    }
    // Callbacks may Forget() pairs and so reshape pairs_; events hold copies,
    // and the contact lists they index stay untouched until the next step.
    std::vector<Event> events;
    events.swap(events_);
    for (const Event& e : events) {
        // Side A hears of an event before side B, and both before the next event starts.
        Deliver(e, true);
        Deliver(e, false);
    }
}

void ContactTracker::Deliver(const Event& e, bool sideA) {
    const TrackedPair& p = e.pair;
    Handle selfH = sideA ? p.a : p.b;
    Handle otherH = sideA ? p.b : p.a;
    if (p.trigger) {
        ForEachReceiver(selfH, otherH, [&](Component* c, Collider*, Collider* other) {
            switch (e.kind) {
                case Kind::Enter: SafeCall(c, "OnTriggerEnter", [&] { c->OnTriggerEnter(other); }); break;
                case Kind::Stay: SafeCall(c, "OnTriggerStay", [&] { c->OnTriggerStay(other); }); break;
                case Kind::Exit: SafeCall(c, "OnTriggerExit", [&] { c->OnTriggerExit(other); }); break;
            }
        });
        return;
    }
    const std::vector<TrackedContact>& source = e.fromOld ? oldContacts_ : contacts_;
    ForEachReceiver(selfH, otherH, [&](Component* c, Collider* self, Collider* other) {
        Collision col;
        col.collider = other;
        col.rigidbody = other->attachedRigidbody();
        col.transform = col.rigidbody ? col.rigidbody->transform() : other->transform();
        col.gameObject = col.transform->gameObject();
        // Vectors are stored as side A sees them and flipped for side B: an impulse of (0, 5, 0)
        // reaches B as (0, -5, 0).
        float sign = sideA ? 1.0f : -1.0f;
        col.relativeVelocity = FromBt(p.relativeVelocity) * sign;
        col.impulse = FromBt(p.impulse) * sign;
        // Exit reports carry no contact points; for the others the run must lie inside the list
        // before it is indexed.
        if (e.kind != Kind::Exit && p.firstContact + p.contactCount <= source.size()) {
            col.contacts.reserve(p.contactCount);
            for (uint32_t k = 0; k < p.contactCount; ++k) {
                const TrackedContact& tc = source[p.firstContact + k];
                col.contacts.push_back({FromBt(tc.point), FromBt(tc.normal) * sign, tc.separation, self, other});
            }
        }
        switch (e.kind) {
            case Kind::Enter: SafeCall(c, "OnCollisionEnter", [&] { c->OnCollisionEnter(col); }); break;
            case Kind::Stay: SafeCall(c, "OnCollisionStay", [&] { c->OnCollisionStay(col); }); break;
            case Kind::Exit: SafeCall(c, "OnCollisionExit", [&] { c->OnCollisionExit(col); }); break;
        }
    });
}

void ContactTracker::Forget(uint64_t id) {
    auto gone = [&](const TrackedPair& p) { return p.idA == id || p.idB == id; };
    for (const TrackedPair& p : pairs_) {
        if (!gone(p)) continue;
        // The exit is addressed to the partner, with the forgotten collider as the other side. It
        // is delivered only if both still resolve by then.
        if (p.idA == id) pendingExits_.push_back({p.b, p.a, p.trigger});
        else pendingExits_.push_back({p.a, p.b, p.trigger});
    }
    // Contacts stay where they are; pairs only index into them.
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), gone), pairs_.end());
}

// Queued exits are dropped too, so pairs held until now end without any callback.
void ContactTracker::Clear() {
    raw_.clear();
    pairs_.clear();
    oldPairs_.clear();
    contacts_.clear();
    oldContacts_.clear();
    pendingExits_.clear();
    events_.clear();
}

}  // namespace eng::detail
