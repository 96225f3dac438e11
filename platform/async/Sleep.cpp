/*
 * Suspends a coroutine until a single-shot timer or a cancellation wakes it, whichever comes
 * first.
 */
#include "platform/async/Sleep.h"

#include "platform/async/AsyncConventions.h"
#include "platform/async/Wakeup.h"

#include <QTimer>

namespace orvo::platform {

QCoro::Task<void> sleepFor(std::chrono::milliseconds duration, CancellationToken token) {
    assertMainThread();
    token.throwIfCancelled();

    Wakeup wakeup;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [remote = wakeup.remote()] { remote.wake(); });
    const auto registration = token.onCancel([&timer, remote = wakeup.remote()] {
        timer.stop();
        remote.wakeLater();
    });
    timer.start(duration);
    co_await wakeup.wait();

    // Both wake paths resume here, so this check is what turns a cancelled wait into a throw.
    token.throwIfCancelled();
}

} // namespace orvo::platform
