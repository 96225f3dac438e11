#pragma once

#include <QCoro/QCoroTask>

#include <coroutine>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace orvo::test {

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
