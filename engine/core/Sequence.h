#pragma once
#include <exception>
#include <functional>

#include "engine/core/Coroutine.h"
#include "engine/core/Time.h"

namespace eng {

/// A timed sequence: a coroutine stepped once per frame by the world.
///
///     Sequence Door::Open() {
///         co_await WaitSeconds(1);
///         co_await WaitUntil([this] { return unlocked; });
///         co_await NextFrame();
///     }
///
/// Start one with Component::StartSequence: its first step runs inside that
/// call. It belongs to that component and is destroyed, never resumed, when
/// the component is disabled or destroyed. Awaiting another Sequence runs it
/// as a child (its first step at once) and resumes when it ends.
class Sequence {
public:
    struct Wait {
        enum Kind { None, Frame, Seconds, RealSeconds, Until } kind = None;
        int frame = 0;
        float until = 0;
        std::function<bool()> condition;
    };

    struct promise_type {
        Wait wait;
        std::coroutine_handle<promise_type> child;
        std::exception_ptr error;

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        ~promise_type() {
            if (child) child.destroy();
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = o.handle_;
            o.handle_ = {};
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    /// Gives up ownership of the coroutine (the world takes it).
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

    /// Resumes the coroutine when what it waits for has happened; true once it
    /// has finished. An error thrown inside is logged and ends the sequence.
    static bool Step(Handle h, const char* ownerName);

    // Awaiting a sequence runs it as a child.
    bool await_ready() const noexcept { return done(); }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

/// Resumes on the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const {
        h.promise().wait = {Sequence::Wait::Frame, Time::frameCount(), 0, {}};
    }
    void await_resume() const noexcept {}
};

/// Resumes once `seconds` of scaled time have passed, on a later frame at the
/// earliest (so a zero wait still yields one frame).
struct WaitSeconds {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const {
        h.promise().wait = {Sequence::Wait::Seconds, Time::frameCount(), Time::time() + seconds, {}};
    }
    void await_resume() const noexcept {}
};

/// As WaitSeconds, in unscaled time.
struct WaitRealSeconds {
    float seconds;
    explicit WaitRealSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const {
        h.promise().wait = {Sequence::Wait::RealSeconds, Time::frameCount(), Time::unscaledTime() + seconds, {}};
    }
    void await_resume() const noexcept {}
};

/// Resumes on the first frame (this one included) at which `condition` holds.
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return condition(); }
    void await_suspend(Sequence::Handle h) const {
        h.promise().wait = {Sequence::Wait::Until, Time::frameCount(), 0, condition};
    }
    void await_resume() const noexcept {}
};

/// Resumes on the first frame at which `condition` no longer holds.
inline WaitUntil WaitWhile(std::function<bool()> condition) {
    return WaitUntil([c = std::move(condition)] { return !c(); });
}

}  // namespace eng
