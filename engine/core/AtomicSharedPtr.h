#pragma once
#include <memory>
#include <mutex>
#include <utility>

namespace eng {

/// A shared pointer that threads may load, store and compare-and-exchange,
/// with the semantics of std::atomic<std::shared_ptr<T>>, for standard
/// libraries that lack it (the browser build's). A small lock guards the
/// pointer itself; readers keep what they loaded after it is replaced.
template <class T>
class AtomicSharedPtr {
public:
    explicit AtomicSharedPtr(std::shared_ptr<T> p = nullptr) : p_(std::move(p)) {}
    AtomicSharedPtr(const AtomicSharedPtr&) = delete;
    AtomicSharedPtr& operator=(const AtomicSharedPtr&) = delete;

    std::shared_ptr<T> load() const {
        std::lock_guard lock(mutex_);
        return p_;
    }
    void store(std::shared_ptr<T> p) {
        std::shared_ptr<T> old;
        {
            std::lock_guard lock(mutex_);
            old = std::exchange(p_, std::move(p));
        }
        // `old` may hold the last reference: let it go outside the lock.
    }
    /// Installs `desired` when the pointer still is `expected`; otherwise loads it into `expected`.
    bool compare_exchange_weak(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
        std::shared_ptr<T> old;
        {
            std::lock_guard lock(mutex_);
            if (p_ == expected) {
                old = std::exchange(p_, std::move(desired));
                return true;
            }
            expected = p_;
        }
        return false;
    }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<T> p_;
};

}  // namespace eng
