#pragma once

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDeadlineTimer>

#include <chrono>
#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace orvo::test {

// Runs the event loop until the condition holds. The limit only keeps a fault from hanging
// the test; nothing waits on it when the code works.
inline bool processEventsUntil(const std::function<bool()>& condition,
                               std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const QDeadlineTimer deadline(limit);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return condition();
}

// The end of an awaited operation: its value or its exception.
template <typename T> struct Settled {
    std::optional<T> value;
    std::exception_ptr error;
};

template <> struct Settled<void> {
    bool finished = false;
    std::exception_ptr error;
};

template <typename T> QCoro::Task<Settled<T>> settle(QCoro::Task<T> task) {
    Settled<T> settled;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            settled.finished = true;
        } else {
            settled.value.emplace(co_await task);
        }
    } catch (...) {
        settled.error = std::current_exception();
    }
    co_return settled;
}

// Runs the event loop until the task has ended. QCoro's own waitFor never returns when the
// task throws, so the outcome is captured first.
template <typename T> Settled<T> waitForOutcome(QCoro::Task<T> task) {
    return QCoro::waitFor(settle(std::move(task)));
}

// Whether `error` holds an exception of type E.
template <typename E> bool holds(const std::exception_ptr& error) {
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const E&) {
        return true;
    } catch (...) {
        return false;
    }
}

// A coroutine whose frame the test destroys by hand while it is suspended, the way a
// generator's frame goes when its consumer drops it mid-wait.
class DetachedFrame {
public:
    struct promise_type {
        DetachedFrame get_return_object() {
            return DetachedFrame(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    DetachedFrame(DetachedFrame&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    DetachedFrame(const DetachedFrame&) = delete;
    DetachedFrame& operator=(const DetachedFrame&) = delete;
    ~DetachedFrame() { destroy(); }

    bool isDone() const { return handle_ && handle_.done(); }
    void destroy() {
        if (handle_)
            std::exchange(handle_, {}).destroy();
    }

private:
    explicit DetachedFrame(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
    std::coroutine_handle<promise_type> handle_;
};

} // namespace orvo::test
