#pragma once

#include <QDBusConnection>
#include <QObject>

namespace orvo::app {

// Tells when the computer woke from sleep: logind's PrepareForSleep(false) on the system bus,
// heard only from the owner of logind's name. Without a system bus it never tells.
class SleepWakeMonitor : public QObject {
    Q_OBJECT

public:
    explicit SleepWakeMonitor(QDBusConnection systemBus, QObject* parent = nullptr);

Q_SIGNALS:
    void didWake();

private Q_SLOTS:
    void prepareForSleep(bool sleeping);
};

} // namespace orvo::app
