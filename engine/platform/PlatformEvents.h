#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/WorldSystem.h"
#include "engine/platform/PlatformEvent.h"

namespace eng {

/// The world's inbox for window events. The front end pushes every event it
/// pumps (before the frame's Tick); consumers either listen to `OnEvent`,
/// raised at once for each push, or read `thisFrame()`, the events pushed
/// since the previous frame began. Header-only, so readers need no SDL.
///   world.GetSystem<PlatformEvents>().OnEvent.Add(...)
class PlatformEvents final : public WorldSystem {
public:
    /// Runs before every other system so `thisFrame()` is complete for them.
    int order() const override { return -2000; }
    void BeginFrame() override {
        thisFrame_.swap(pending_);
        pending_.clear();
    }

    /// Adds an event (the front end, or a test standing in for a window).
    void Push(const PlatformEvent& event) {
        pending_.push_back(event);
        OnEvent.Raise(event);
    }

    /// Events pushed before this frame began, in arrival order.
    const std::vector<PlatformEvent>& thisFrame() const { return thisFrame_; }

    /// Raised for each event as it is pushed.
    Event<const PlatformEvent&> OnEvent;

private:
    std::vector<PlatformEvent> pending_;
    std::vector<PlatformEvent> thisFrame_;
};

}  // namespace eng
