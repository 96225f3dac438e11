#pragma once

#include "platform/async/AsyncConventions.h"
#include "platform/async/Wakeup.h"

#include <QCoro/QCoroTask>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace orvo::platform {

namespace detail {

// What a function left behind on the worker thread: its value or its exception, carried back
// to the main thread untouched (the thread pool would wrap a foreign exception otherwise).
template <typename Result> struct WorkerOutcome {
    std::optional<Result> value;
    std::exception_ptr error;

    Result take() {
        if (error)
            std::rethrow_exception(error);
        return std::move(*value);
    }
};

template <> struct WorkerOutcome<void> {
    std::exception_ptr error;

    void take() const {
        if (error)
            std::rethrow_exception(error);
    }
};

template <typename Result, typename Function>
WorkerOutcome<Result> runCapturingOutcome(Function& function) {
    WorkerOutcome<Result> outcome;
    try {
        if constexpr (std::is_void_v<Result>)
            std::invoke(function);
        else
            outcome.value.emplace(std::invoke(function));
    } catch (...) {
        outcome.error = std::current_exception();
    }
    return outcome;
}

} // namespace detail

// Runs `function` on Qt's global thread pool and resumes the awaiting coroutine on the main
// thread with its result, or rethrows its exception there. The function starts at once and
// runs to its end even if nobody awaits the task any more; it must not touch main-thread
// state. Call it on the main thread.
template <typename Function>
QCoro::Task<std::remove_cvref_t<std::invoke_result_t<Function&>>>
runOnWorkerThread(Function function) {
    using Result = std::remove_cvref_t<std::invoke_result_t<Function&>>;
    using Outcome = detail::WorkerOutcome<Result>;
    assertMainThread();

    QFuture<Outcome> future = QtConcurrent::run([work = std::move(function)]() mutable {
        return detail::runCapturingOutcome<Result>(work);
    });
    // The watcher belongs to this frame and reports on the main thread, through its event loop.
    Wakeup wakeup;
    QFutureWatcher<Outcome> watcher;
    QObject::connect(&watcher, &QFutureWatcherBase::finished,
                     [remote = wakeup.remote()] { remote.wake(); });
    watcher.setFuture(future);
    co_await wakeup.wait();

    co_return future.takeResult().take();
}

} // namespace orvo::platform
