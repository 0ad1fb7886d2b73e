#pragma once
#include <vector>

#include "engine/core/Delegate.h"

namespace eng {

/// A callback list: add, remove, raise. Raising an empty list does nothing;
/// handlers added while raising wait for the next raise, handlers removed
/// while raising are skipped.
template <class... Args>
class Event {
public:
    using Handler = Delegate<void(Args...)>;

    /// Adds a handler; returns a token that RemoveToken accepts.
    int Add(Handler h) {
        entries_.push_back({nextToken_, std::move(h), false});
        return nextToken_++;
    }
    template <class C>
    int Add(C* object, void (C::*method)(Args...)) { return Add(Handler::Bind(object, method)); }

    /// Removes the most recently added handler equal to `h` (one only).
    void Remove(const Handler& h) {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
            if (!it->removed && it->handler == h) {
                Erase(it->token);
                return;
            }
    }
    template <class C>
    void Remove(C* object, void (C::*method)(Args...)) { Remove(Handler::Bind(object, method)); }
    void RemoveToken(int token) { Erase(token); }
    void Clear() {
        for (auto& e : entries_) e.removed = true;
        Compact();
    }

    void Raise(Args... args) {
        ++raising_;
        size_t n = entries_.size();
        for (size_t i = 0; i < n && i < entries_.size(); ++i) {
            if (entries_[i].removed) continue;
            Handler h = entries_[i].handler;  // the entry may move if a handler adds
            h(args...);
        }
        --raising_;
        Compact();
    }
    void operator()(Args... args) { Raise(args...); }

    int count() const {
        int n = 0;
        for (auto& e : entries_) n += e.removed ? 0 : 1;
        return n;
    }
    bool empty() const { return count() == 0; }

private:
    struct Entry {
        int token;
        Handler handler;
        bool removed;
    };
    void Erase(int token) {
        for (auto& e : entries_)
            if (e.token == token) e.removed = true;
        Compact();
    }
    void Compact() {
        if (raising_ > 0) return;
        std::erase_if(entries_, [](const Entry& e) { return e.removed; });
    }
    std::vector<Entry> entries_;
    int nextToken_ = 1;
    int raising_ = 0;
};

}  // namespace eng
