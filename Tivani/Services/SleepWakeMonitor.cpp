#include "Tivani/Services/SleepWakeMonitor.h"

namespace orvo::app {

SleepWakeMonitor::SleepWakeMonitor(QDBusConnection systemBus, QObject* parent) : QObject(parent) {
    if (!systemBus.isConnected())
        return;
    // Naming the service makes the bus library drop the signal from any other sender.
    systemBus.connect(QStringLiteral("org.freedesktop.login1"),
                      QStringLiteral("/org/freedesktop/login1"),
                      QStringLiteral("org.freedesktop.login1.Manager"),
                      QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
}

void SleepWakeMonitor::prepareForSleep(bool sleeping) {
    if (!sleeping)
        Q_EMIT didWake();
}

} // namespace orvo::app
