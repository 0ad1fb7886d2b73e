/*
 * Drives sequences by polling: a step checks the stored wait, resumes the coroutine to its next
 * suspension, then logs any error it left. While a child is set, it is stepped instead of the
 * parent's wait. The parent's promise owns that child until it ends.
 */
#include "engine/core/Sequence.h"

#include <string>

#include "engine/core/Log.h"

namespace eng {
namespace {

bool Ready(const Sequence::Wait& w) {
    switch (w.kind) {
        case Sequence::Wait::None: return true;
        case Sequence::Wait::Frame: return Time::frameCount() > w.frame;
        case Sequence::Wait::Seconds: return Time::frameCount() > w.frame && Time::time() >= w.until;
        case Sequence::Wait::RealSeconds: return Time::frameCount() > w.frame && Time::unscaledTime() >= w.until;
        case Sequence::Wait::Until: return w.condition && w.condition();
    }
    return true;
}

}  // namespace

bool Sequence::Step(Handle h, const char* ownerName) {
    if (!h || h.done()) return true;
    promise_type& p = h.promise();
    if (p.child) {
        if (!Step(p.child, ownerName)) return false;
        p.child.destroy();
        p.child = {};
    } else if (!Ready(p.wait)) {
        return false;
    }
    // Cleared before resuming, because the next co_await stores its new wait during resume();
    // clearing afterwards would erase it.
    p.wait = {};
    h.resume();
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& e) {
            Log::Error(std::string("Sequence ended by an error in ") + ownerName + ": " + e.what());
        } catch (...) {
            Log::Error(std::string("Sequence ended by an unknown error in ") + ownerName);
        }
        p.error = nullptr;
        return true;
    }
    return h.done();
}

// The handle is released first so the dying Sequence temporary cannot destroy a child still
// running. A child that fails counts as finished, so the parent continues.
bool Sequence::await_suspend(Handle parent) {
    Handle child = Release();
    if (Step(child, "a child sequence")) {
        child.destroy();
        return false;  // finished in its first step: the parent goes on at once
    }
    parent.promise().child = child;
    return true;
}

}  // namespace eng
