#pragma once

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include <utility>

namespace orvo::platform {

// Runs `function` on the main thread once the event loop is back, after the work in
// progress and after everything posted before it; never inside this call, even on the main
// thread. May be called from any thread. `function` must not throw: nothing above it in the
// event loop could handle the exception.
template <typename Function> void runAfterCurrentWork(Function function) {
    auto* application = QCoreApplication::instance();
    Q_ASSERT_X(application != nullptr, "runAfterCurrentWork", "no application object");
    QMetaObject::invokeMethod(application, std::move(function), Qt::QueuedConnection);
}

// The awaitable form: the awaiting coroutine gives up the main thread and goes on after the
// current work, in the same order as `runAfterCurrentWork`. Await it on the main thread.
QCoro::Task<void> afterCurrentWork();

} // namespace orvo::platform
