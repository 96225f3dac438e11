#pragma once

#include <QCoro/QCoroTask>
#include <QDBusConnection>
#include <QString>

namespace orvo::platform {

// The user's running systemd instance, for what it must know at once of a unit written or
// removed on disk. Every operation throws LaunchRegistrationError serviceManager when the
// manager refuses or does not answer.
class SystemdUserManager {
public:
    virtual ~SystemdUserManager() = default;

    // Rereads the unit files.
    virtual QCoro::Task<void> reload() = 0;
    // Queues the unit's start (or stop); resumes once the manager has taken the job.
    virtual QCoro::Task<void> startUnit(QString unitName) = 0;
    virtual QCoro::Task<void> stopUnit(QString unitName) = 0;
};

// The manager over D-Bus ("org.freedesktop.systemd1" on the session bus).
class DBusSystemdUserManager final : public SystemdUserManager {
public:
    explicit DBusSystemdUserManager(QDBusConnection connection = QDBusConnection::sessionBus());

    // Whether a systemd user manager runs on the session bus: without one, nothing starts a
    // unit in this session (a desktop started without systemd, a container).
    static bool isRunning(const QDBusConnection& connection = QDBusConnection::sessionBus());

    QCoro::Task<void> reload() override;
    QCoro::Task<void> startUnit(QString unitName) override;
    QCoro::Task<void> stopUnit(QString unitName) override;

    static constexpr int callTimeoutMilliseconds = 10'000;

private:
    QCoro::Task<void> call(QString method, QVariantList arguments);

    QDBusConnection connection_;
};

} // namespace orvo::platform
