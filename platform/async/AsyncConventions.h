#pragma once

// How asynchronous work is written in this code base.
//
// - An asynchronous operation that can fail is a coroutine returning `QCoro::Task<T>`. It
//   starts at once, runs on the main thread and interleaves with other work only at its
//   `co_await`s. Failures are exceptions derived from `orvo::Error`; cancellation is the
//   separate `orvo::platform::Cancelled`, so that a `catch (const orvo::Error&)` that shows
//   a message lets a cancellation pass through.
// - Coroutine parameters are taken by value (a `CancellationToken`, a `QString`, …):
//   a reference parameter dangles as soon as the caller's expression ends.
// - A coroutine that can outlive its object holds it through `QPointer` or `std::weak_ptr`
//   and checks it after every `co_await`; fields are read afresh after each suspension,
//   because other main-thread work may have run in between.
// - Work that must leave the main thread goes through `runOnWorkerThread` and is awaited;
//   it resumes on the main thread.

#include "platform/async/Cancelled.h"
#include "platform/foundation/Error.h"

#include <QCoro/QCoroTask>

namespace orvo::platform {

// True on the thread that runs the application's event loop (the thread that created the
// QCoreApplication). False when there is no application object.
bool isMainThread();

// Everything confined to the main thread states it with this; it checks only in debug builds.
inline void assertMainThread() {
    Q_ASSERT_X(isMainThread(), "assertMainThread", "called away from the main thread");
}

} // namespace orvo::platform
