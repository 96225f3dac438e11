#pragma once

#include "Tivani/CalendarService/WritesInFlight.h"

#include "platform/async/AsyncConventions.h"
#include "platform/async/RunAfterCurrentWork.h"
#include "platform/rx/Completable.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/Observable.h"
#include "platform/rx/ObserveOn.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/Single.h"
#include "platform/rx/Unit.h"

#include <QCoro/QCoroTask>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace orvo::app {

// Whether a bridged operation changes data: quitting waits for the writes still running.
enum class BridgedOperation { read, write };

// Turns an asynchronous main-thread operation into a stream. Nothing runs until the stream
// is subscribed; each subscription starts the operation anew on the main thread. When it
// ends, `whenEnded` runs (successful or not, subscribed still or not), then the value or the
// error, unchanged, goes out through the delivery scheduler.
//
// Disposing a subscription abandons its run: the operation, which takes no cancellation,
// goes on to its end, but nothing reaches the subscriber any more.
class TaskBridge {
public:
    TaskBridge(platform::rx::ImmediateSchedulerPtr delivery, std::function<void()> whenEnded,
               std::shared_ptr<WritesInFlight> writes)
        : delivery_(std::move(delivery)), whenEnded_(std::move(whenEnded)),
          writes_(std::move(writes)) {}

    template <typename T>
    platform::rx::Single<T> single(std::function<QCoro::Task<T>()> operation,
                                   BridgedOperation kind = BridgedOperation::read) const {
        auto whenEnded = whenEnded_;
        auto writes = kind == BridgedOperation::write ? writes_ : nullptr;
        auto source = platform::rx::Observable<T>::create(
            [operation = std::move(operation), whenEnded, writes](platform::rx::Observer<T> o) {
                auto abandoned = std::make_shared<std::atomic<bool>>(false);
                startOnMainThread([operation, whenEnded, writes, o, abandoned] {
                    run<T>(operation, whenEnded, writes, o, abandoned);
                });
                return platform::rx::Disposables::create([abandoned] { *abandoned = true; });
            });
        return platform::rx::Single<T>::fromObservable(source | platform::rx::observeOn(delivery_));
    }

    // An operation without a result, as a completion-only stream.
    platform::rx::Completable completable(std::function<QCoro::Task<void>()> operation,
                                          BridgedOperation kind) const {
        auto asUnit = [operation = std::move(operation)] { return toUnit(operation()); };
        return platform::rx::Completable::fromObservable(
            single<platform::rx::Unit>(asUnit, kind).asObservable());
    }

private:
    template <typename Function> static void startOnMainThread(Function function) {
        if (platform::isMainThread())
            function();
        else
            platform::runAfterCurrentWork(std::move(function));
    }

    static QCoro::Task<platform::rx::Unit> toUnit(QCoro::Task<void> operation) {
        co_await operation;
        co_return platform::rx::Unit{};
    }

    // Runs detached: QCoro frees the frame when it ends.
    template <typename T>
    static QCoro::Task<void>
    run(std::function<QCoro::Task<T>()> operation, std::function<void()> whenEnded,
        std::shared_ptr<WritesInFlight> writes, platform::rx::Observer<T> observer,
        std::shared_ptr<std::atomic<bool>> abandoned) {
        std::optional<WritesInFlight::Write> write;
        if (writes)
            write.emplace(writes->begin());
        std::optional<T> value;
        std::exception_ptr error;
        try {
            value.emplace(co_await operation());
        } catch (...) {
            error = std::current_exception();
        }
        write.reset();
        if (whenEnded)
            whenEnded();
        if (*abandoned)
            co_return;
        if (error) {
            observer.onError(error);
        } else {
            observer.onNext(*value);
            observer.onCompleted();
        }
    }

    platform::rx::ImmediateSchedulerPtr delivery_;
    std::function<void()> whenEnded_;
    std::shared_ptr<WritesInFlight> writes_;
};

} // namespace orvo::app
