#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/IPointerHandler.h"
#include "engine/ui/PointerEventData.h"

namespace eng {

/// The callbacks of one trigger entry: listeners set up in data, which stay,
/// and listeners added at run time, which RemoveAllListeners clears.
class TriggerEvent {
public:
    using Handler = Delegate<void(const PointerEventData&)>;

    void AddListener(const Handler& h) { runtime_.Add(h); }
    void RemoveListener(const Handler& h) { runtime_.Remove(h); }
    /// Removes every listener added at run time; persistent ones stay.
    void RemoveAllListeners() { runtime_.Clear(); }
    void AddPersistentListener(const Handler& h) { persistent_.Add(h); }
    void Invoke(const PointerEventData& data) {
        persistent_.Raise(data);
        runtime_.Raise(data);
    }
    int runtimeCount() const { return runtime_.count(); }
    int persistentCount() const { return persistent_.count(); }

private:
    Event<const PointerEventData&> persistent_;
    Event<const PointerEventData&> runtime_;
};

/// A component that passes the pointer events its object receives to an
/// ordered list of entries, each a pointer-event kind with its callbacks.
/// It takes only the kinds it has entries for, so a trigger for presses on a
/// button's label leaves the button's clicks to the button.
class EventTrigger : public Behaviour, public IPointerHandler {
public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerDown;
        TriggerEvent callback;
    };

    std::vector<Entry> triggers;

    /// Calls the callbacks of every entry of this kind, in list order.
    void Raise(EventTriggerType type, const PointerEventData& data);

    bool HandlesPointerEvent(EventTriggerType type) const override;
    void OnPointerEvent(EventTriggerType type, const PointerEventData& data) override { Raise(type, data); }
};

}  // namespace eng
