#pragma once
// Frame routines: C++20 coroutines stepped by the frame loop. A routine is written as a
// function returning Routine that co_awaits one of the waits below; it may also co_await
// another Routine, which then runs to its end as part of this one.
//
//   Routine blink(Image& img) {
//       for (int i = 0; i < 3; ++i) { img.setVisible(!img.visible()); co_await
//       WaitForSeconds{0.2f}; }
//   }
//   component.startRoutine(blink(img));
//
// A Routine value owns its coroutine until a component starts it; the scheduler then owns
// it. Stopping it (by handle, by stopping all of the owner's routines, by deactivating or
// destroying the owner) destroys the coroutine frame: locals' destructors run, nothing resumes.
#include <cstdint>
#include <exception>
#include <string>
#include <utility>

#include "engine/core/coroutine.hpp"
#include "engine/core/routine_handle.hpp"

namespace engine {

class Scheduler;

enum class WaitKind : std::uint8_t { None, NextFrame, EndOfFrame, Seconds, SecondsRealtime };

/// What a suspended routine waits for.
struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0;        // for timed waits, on the scaled or real clock
    std::int64_t frame = 0;  // frame in which it suspended
    std::uint64_t stamp = 0; // scheduler phase in which it suspended
};

namespace detail {
// What the awaiters' await_suspend return: a handle to transfer to where the compiler has
// symmetric transfer; otherwise they resume by plain calls (coroutine.hpp decides).
#if PENNANTIA_SYMMETRIC_TRANSFER
using FinalSuspend = coro::coroutine_handle<>;
using SubSuspend = coro::coroutine_handle<>;
#else
using FinalSuspend = void;
using SubSuspend = bool;
#endif
} // namespace detail

class Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    struct promise_type {
        WaitState wait;
        std::exception_ptr error;
        Handle child;                         // the sub-routine being awaited, if any
        Handle parent;                        // the routine awaiting this one, if any
        const Scheduler* scheduler = nullptr; // the one stepping it, once started
        std::string name;                     // for the log line when it fails

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        // Without symmetric transfer: resumed from inside the parent's SubAwaiter::await_suspend.
        bool firstStep = false;
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            /// The parent to resume (symmetric transfer), or nothing (the parent is resumed
            /// here unless this ended in its first step).
            detail::FinalSuspend await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_)
                h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() {
        if (h_)
            h_.destroy();
    }

    bool valid() const { return static_cast<bool>(h_); }
    /// Names the routine, so the line logged when it fails says which one it was:
    /// `startRoutine(blink(img).named("blink"))`. An empty routine stays empty.
    Routine named(std::string name) && {
        if (h_)
            h_.promise().name = std::move(name);
        return std::move(*this);
    }
    /// The name given with named(), or empty.
    const std::string& name() const;
    /// Gives up ownership of the coroutine (the scheduler takes it).
    Handle release() { return std::exchange(h_, {}); }

    /// Awaiting a routine runs it as a sub-routine: its first step at once, then its waits,
    /// and the awaiting routine goes on when it ends (rethrowing what it threw).
    struct SubAwaiter;
    SubAwaiter operator co_await() &&;

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

struct Routine::SubAwaiter {
    Routine sub;
    bool await_ready() const noexcept { return !sub.h_ || sub.h_.done(); }
    /// With symmetric transfer, hands over to the sub-routine; without it, runs its first step
    /// here and says whether the parent suspends (not when the sub-routine ended at once).
    detail::SubSuspend await_suspend(Handle parent) noexcept;
    void await_resume() {
        if (!sub.h_)
            return;
        if (sub.h_.promise().parent)
            sub.h_.promise().parent.promise().child = {};
        if (sub.h_.promise().error)
            std::rethrow_exception(sub.h_.promise().error);
    }
};

inline const std::string& Routine::name() const {
    static const std::string none;
    return h_ ? h_.promise().name : none;
}

inline Routine::SubAwaiter Routine::operator co_await() && {
    return SubAwaiter{std::move(*this)};
}

inline detail::FinalSuspend Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
#if PENNANTIA_SYMMETRIC_TRANSFER
    if (h.promise().parent)
        return h.promise().parent;
    return coro::noop_coroutine();
#else
    // A routine that ends in its first step hands back by returning false from the parent's
    // await_suspend; later the parent is resumed from here. Nothing of this frame is touched
    // after: the parent may destroy it.
    Handle parent = h.promise().parent;
    if (parent && !h.promise().firstStep)
        parent.resume();
#endif
}

inline detail::SubSuspend Routine::SubAwaiter::await_suspend(Handle parent) noexcept {
    sub.h_.promise().parent = parent;
    sub.h_.promise().scheduler = parent.promise().scheduler;
    parent.promise().child = sub.h_;
#if PENNANTIA_SYMMETRIC_TRANSFER
    return sub.h_;
#else
    sub.h_.promise().firstStep = true;
    sub.h_.resume();
    sub.h_.promise().firstStep = false;
    return !sub.h_.done();
#endif
}

namespace detail {
void suspendOn(Routine::Handle h, WaitKind kind, double seconds);
}

/// Resume in the next frame's routine phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::suspendOn(h, WaitKind::NextFrame, 0); }
    void await_resume() const noexcept {}
};

/// Resume after this frame is drawn.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::suspendOn(h, WaitKind::EndOfFrame, 0); }
    void await_resume() const noexcept {}
};

/// Resume in the first frame whose scaled time is at least `seconds` later; never this frame.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::suspendOn(h, WaitKind::Seconds, seconds);
    }
    void await_resume() const noexcept {}
};

/// As WaitForSeconds, on real time: unaffected by the time scale.
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::suspendOn(h, WaitKind::SecondsRealtime, seconds);
    }
    void await_resume() const noexcept {}
};

} // namespace engine
