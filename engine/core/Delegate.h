#pragma once
#include <atomic>
#include <cstring>
#include <functional>
#include <string>

namespace eng {

/// A callable with an identity, so that the handler that was added can be
/// removed again: two delegates bound to the same (object, member function)
/// are equal; a delegate made from a lambda equals only its own copies.
template <class Sig>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;
    template <class F, class = std::enable_if_t<std::is_invocable_r_v<R, F, Args...> &&
                                                !std::is_same_v<std::decay_t<F>, Delegate>>>
    Delegate(F f) : fn_(std::move(f)), key_(std::to_string(NextId())) {}

    /// Binds a member function; equal to every other binding of the same pair.
    template <class C>
    static Delegate Bind(C* object, R (C::*method)(Args...)) {
        Delegate d;
        d.fn_ = [object, method](Args... a) -> R { return (object->*method)(std::forward<Args>(a)...); };
        d.key_.assign(reinterpret_cast<const char*>(&object), sizeof(object));
        d.key_.append(reinterpret_cast<const char*>(&method), sizeof(method));
        return d;
    }

    R operator()(Args... a) const { return fn_(std::forward<Args>(a)...); }
    explicit operator bool() const { return static_cast<bool>(fn_); }
    bool operator==(const Delegate& o) const { return !key_.empty() && key_ == o.key_; }

private:
    static uint64_t NextId() {
        static std::atomic<uint64_t> next{1};
        return next++;
    }
    std::function<R(Args...)> fn_;
    std::string key_;
};

using Action = Delegate<void()>;

}  // namespace eng
