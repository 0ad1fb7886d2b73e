#pragma once
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace eng {

/// A safe reference to a scene object or component: reads as empty once its
/// target is destroyed. Calling through an empty Ref logs an error and throws
/// NullReferenceException, which the frame loop catches.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : handle_(p ? static_cast<const Object*>(p)->handle() : Handle{}) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& o) : Ref(o.get()) {}

    /// The target, or null when it is gone.
    T* get() const {
        Object* o = Object::Resolve(handle_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return checked(); }
    T& operator*() const { return *checked(); }
    Handle handle() const { return handle_; }
    void Reset() { handle_ = {}; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    T* checked() const {
        T* p = get();
        if (!p) {
            Log::Error("Call through an empty reference refused: the object was destroyed or never set");
            throw NullReferenceException();
        }
        return p;
    }
    Handle handle_;
};

}  // namespace eng
