#pragma once

#include "platform/async/Cancellation.h"

#include <QCoro/QCoroTask>

#include <chrono>

namespace orvo::platform {

// Resumes after `duration` on the main thread's event loop. Throws `Cancelled` when `token`
// is cancelled first (or already was); the cancelled sleep resumes after the current work,
// never inside `cancel()`.
QCoro::Task<void> sleepFor(std::chrono::milliseconds duration, CancellationToken token = {});

} // namespace orvo::platform
