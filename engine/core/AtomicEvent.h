#pragma once
#include <memory>
#include <vector>

#include "engine/core/AtomicSharedPtr.h"
#include "engine/core/Delegate.h"

namespace eng {

/// A callback list for static events that any thread may add to or remove
/// from: each change builds a new list and installs it with an atomic
/// compare-and-exchange, retrying until no other writer came in between.
/// Raising calls the handlers of the list as it was when the raise began.
template <class... Args>
class AtomicEvent {
public:
    using Handler = Delegate<void(Args...)>;
    using List = std::vector<Handler>;

    AtomicEvent() : list_(std::make_shared<const List>()) {}

    void Add(const Handler& h) {
        std::shared_ptr<const List> current = list_.load();
        for (;;) {
            auto next = std::make_shared<List>(*current);
            next->push_back(h);
            if (list_.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next)))) return;
        }
    }
    /// Removes the last handler equal to `h`; nothing when there is none.
    void Remove(const Handler& h) {
        std::shared_ptr<const List> current = list_.load();
        for (;;) {
            auto next = std::make_shared<List>(*current);
            bool found = false;
            for (auto it = next->end(); it != next->begin();) {
                --it;
                if (*it == h) {
                    next->erase(it);
                    found = true;
                    break;
                }
            }
            if (!found) return;
            if (list_.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next)))) return;
        }
    }
    void Raise(Args... args) const {
        std::shared_ptr<const List> snapshot = list_.load();
        for (const Handler& h : *snapshot) h(args...);
    }
    int count() const { return static_cast<int>(list_.load()->size()); }
    void Clear() { list_.store(std::make_shared<const List>()); }

private:
    AtomicSharedPtr<const List> list_;
};

}  // namespace eng
