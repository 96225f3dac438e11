#pragma once

#include <coroutine>
#include <memory>
#include <utility>

namespace orvo::platform {

// One coroutine suspended until whichever event comes first (a timer, a reply, a
// cancellation, a value arriving) wakes it: the building block of the awaitables here.
// Main thread only.
//
// It lives in the awaiting coroutine's frame. Callbacks that may outlive the frame reach it
// only through a `Remote`, which holds it weakly, so a frame destroyed mid-wait (a generator
// dropped by its consumer) is never resumed.
class Wakeup {
    struct State {
        bool woken = false;
        std::coroutine_handle<> waiting;
    };

public:
    // A weak handle to a wakeup, to be kept by callbacks that may outlive the frame.
    class Remote {
    public:
        void wake() const;
        void wakeLater() const;

    private:
        friend class Wakeup;
        explicit Remote(std::weak_ptr<State> state) : state_(std::move(state)) {}
        std::weak_ptr<State> state_;
    };

    Wakeup() : state_(std::make_shared<State>()) {}
    Wakeup(const Wakeup&) = delete;
    Wakeup& operator=(const Wakeup&) = delete;

    // Resumes the waiting coroutine now, inside this call. Later wakes do nothing.
    void wake() const { wakeState(state_); }
    // Resumes it from the event loop, after the current work.
    void wakeLater() const { remote().wakeLater(); }
    Remote remote() const { return Remote(state_); }

    // `co_await wakeup.wait()` suspends until the first wake, or not at all after one.
    class Waiting {
    public:
        bool await_ready() const noexcept { return state_->woken; }
        void await_suspend(std::coroutine_handle<> awaiting) noexcept {
            state_->waiting = awaiting;
        }
        void await_resume() const noexcept {}

    private:
        friend class Wakeup;
        explicit Waiting(std::shared_ptr<State> state) : state_(std::move(state)) {}
        std::shared_ptr<State> state_;
    };
    Waiting wait() const { return Waiting(state_); }

private:
    static void wakeState(const std::shared_ptr<State>& state);

    std::shared_ptr<State> state_;
};

} // namespace orvo::platform
