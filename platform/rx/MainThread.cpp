#include "platform/rx/MainThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <utility>

namespace orvo::platform::rx {

bool isMainThread() {
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

void postToMainThread(std::function<void()> work) {
    QCoreApplication* application = QCoreApplication::instance();
    Q_ASSERT_X(application, "postToMainThread", "the application object must exist");
    if (!application)
        return;
    QMetaObject::invokeMethod(application, std::move(work), Qt::QueuedConnection);
}

} // namespace orvo::platform::rx
