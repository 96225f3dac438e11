#include "launcher/ProcessEndWatcher.h"

#include <QMetaObject>
#include <QSocketNotifier>

#include <sys/syscall.h>
#include <unistd.h>

namespace orvo::launcher {
namespace {

int openProcessDescriptor(qint64 processId) {
    return static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(processId), 0U));
}

} // namespace

ProcessEndWatcher::ProcessEndWatcher(qint64 processId, QObject* parent)
    : QObject(parent), descriptor_(openProcessDescriptor(processId)) {
    if (descriptor_ < 0) {
        // The process is gone already (or cannot be watched): report its end from the loop,
        // so that the caller is connected by then.
        QMetaObject::invokeMethod(this, &ProcessEndWatcher::announceEnd, Qt::QueuedConnection);
        return;
    }
    notifier_ = new QSocketNotifier(descriptor_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &ProcessEndWatcher::announceEnd);
}

ProcessEndWatcher::~ProcessEndWatcher() {
    delete notifier_;
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

void ProcessEndWatcher::announceEnd() {
    if (announced_)
        return;
    announced_ = true;
    if (notifier_)
        notifier_->setEnabled(false);
    Q_EMIT ended();
}

} // namespace orvo::launcher
