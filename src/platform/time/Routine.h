// Coroutines of game code: `co_await WaitForSeconds{0.65f}`, `NextFrame{}`, `EndOfFrame{}`, `Delay{ms}`.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace platform {

/// What a suspended routine waits for before the scheduler resumes it.
struct WaitState {
    enum class Kind { None, GameSeconds, RealSeconds, NextFrame, EndOfFrame, Until, Child };
    Kind kind = Kind::None;
    double until = 0.0;    ///< game or unscaled time at which the wait ends
    bool started = false;  ///< the seconds waits set `until` on their first check
    float seconds = 0.0f;  ///< the requested wait
    long long frame = 0;   ///< NextFrame: frame in which the wait was asked
    std::function<bool()> predicate;

    static WaitState Of(Kind k, float secs = 0.0f) {
        WaitState w;
        w.kind = k;
        w.seconds = secs;
        return w;
    }
};

/// A routine: a coroutine that waits on game time and is resumed by the scheduler on the main thread.
class Routine {
  public:
    struct promise_type {
        WaitState wait;
        std::coroutine_handle<promise_type> child;  ///< a routine this one is waiting on
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : mHandle(h) {}
    Routine(Routine&& o) noexcept : mHandle(std::exchange(o.mHandle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            mHandle = std::exchange(o.mHandle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(mHandle); }
    bool Done() const { return !mHandle || mHandle.done(); }
    Handle Release() { return std::exchange(mHandle, {}); }

    /// `co_await OtherRoutine()`: the caller waits until the other routine has finished.
    bool await_ready() const noexcept { return Done(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> caller) {
        caller.promise().child = Release();
        caller.promise().wait = WaitState::Of(WaitState::Kind::Child);
    }
    void await_resume() const noexcept {}

  private:
    void Destroy() {
        if (mHandle) mHandle.destroy();
        mHandle = {};
    }
    Handle mHandle;
};

namespace detail {
struct WaitAwaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(state); }
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits the given seconds of game time (scaled: never ends while the time scale is 0).
struct WaitForSeconds {
    float seconds;
    detail::WaitAwaiter operator co_await() const {
        WaitState s = WaitState::Of(WaitState::Kind::GameSeconds, seconds);
        return {std::move(s)};
    }
};

/// Waits the given seconds of unscaled time (runs on through a pause).
struct WaitForSecondsRealtime {
    float seconds;
    detail::WaitAwaiter operator co_await() const {
        WaitState s = WaitState::Of(WaitState::Kind::RealSeconds, seconds);
        return {std::move(s)};
    }
};

/// A millisecond delay of an asynchronous sequence, resumed on the main thread on unscaled time.
struct Delay {
    int milliseconds;
    detail::WaitAwaiter operator co_await() const {
        WaitState s = WaitState::Of(WaitState::Kind::RealSeconds, static_cast<float>(milliseconds) / 1000.0f);
        return {std::move(s)};
    }
};

/// Resumes in the next frame.
struct NextFrame {
    detail::WaitAwaiter operator co_await() const { return {WaitState::Of(WaitState::Kind::NextFrame)}; }
};

/// Resumes at the end of the current frame, after every late update.
struct EndOfFrame {
    detail::WaitAwaiter operator co_await() const { return {WaitState::Of(WaitState::Kind::EndOfFrame)}; }
};

/// Resumes once the predicate holds (checked once a frame).
struct WaitUntil {
    std::function<bool()> predicate;
    detail::WaitAwaiter operator co_await() const {
        WaitState s = WaitState::Of(WaitState::Kind::Until);
        s.predicate = predicate;
        return {std::move(s)};
    }
};

}  // namespace platform
