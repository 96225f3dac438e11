/*
 * Sends requests to the user's systemd manager over D-Bus without blocking the caller's thread,
 * except isRunning(), which waits for the bus to answer. The three operations differ in method
 * name and arguments and share call(), which sends, waits and turns an error reply into an
 * exception. After a unit file is rewritten, reload() has to come before startUnit(), or the
 * manager works from what it read earlier.
 */
#include "platform/launch/SystemdUserManager.h"

#include "platform/launch/LaunchRegistrationError.h"

#include <QCoro/QCoroDBusPendingCall>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>

namespace orvo::platform {

DBusSystemdUserManager::DBusSystemdUserManager(QDBusConnection connection)
    : connection_(std::move(connection)) {}

bool DBusSystemdUserManager::isRunning(const QDBusConnection& connection) {
    const QDBusConnectionInterface* bus = connection.interface();
    // interface() is null when the bus is not connected, and value() is false when the query
    // fails, so both count as no manager.
    return bus && bus->isServiceRegistered(QStringLiteral("org.freedesktop.systemd1")).value();
}

QCoro::Task<void> DBusSystemdUserManager::reload() {
    return call(QStringLiteral("Reload"), {});
}

QCoro::Task<void> DBusSystemdUserManager::startUnit(QString unitName) {
    // "replace" lets this job displace a conflicting one already queued.
    return call(QStringLiteral("StartUnit"), {unitName, QStringLiteral("replace")});
}

QCoro::Task<void> DBusSystemdUserManager::stopUnit(QString unitName) {
    return call(QStringLiteral("StopUnit"), {unitName, QStringLiteral("replace")});
}

// Parameters are taken by value so that they live in the coroutine's frame; `method` is still
// needed after the wait.
QCoro::Task<void> DBusSystemdUserManager::call(QString method, QVariantList arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.systemd1"), QStringLiteral("/org/freedesktop/systemd1"),
        QStringLiteral("org.freedesktop.systemd1.Manager"), method);
    message.setArguments(arguments);
    // Taken before the suspension: the manager object may be gone on waking.
    QDBusConnection connection = connection_;
    const QDBusMessage reply =
        co_await QDBusPendingCall(connection.asyncCall(message, callTimeoutMilliseconds));
    // A timeout arrives as an error message too, so silence throws just as a refusal does, at the
    // point where the task is awaited.
    if (reply.type() == QDBusMessage::ErrorMessage) {
        throw LaunchRegistrationError(LaunchRegistrationError::Kind::serviceManager,
                                      method + QStringLiteral(": ") + reply.errorName());
    }
}

} // namespace orvo::platform
