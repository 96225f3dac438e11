/*
 * Compares the current thread with the one the application object lives in, after ruling out a
 * missing application.
 */
#include "platform/async/AsyncConventions.h"

#include <QCoreApplication>
#include <QThread>

namespace orvo::platform {

bool isMainThread() {
    const auto* application = QCoreApplication::instance();
    return application != nullptr && QThread::currentThread() == application->thread();
}

} // namespace orvo::platform
