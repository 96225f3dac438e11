/*
 * Exports the object on the bus, turns each accepted Notify call into a stored record with an id,
 * and logs close requests. Its signals are sent only when a test calls invokeAction() or close(),
 * so nothing expires or closes by itself.
 */
#include "tests/fakes/FakeNotificationServer.h"

#include <QDBusMessage>

namespace orvo::test {

FakeNotificationServer::FakeNotificationServer(QDBusConnection connection, QStringList capabilities)
    : connection_(std::move(connection)), capabilities_(std::move(capabilities)) {
    // The object is exported before the name is claimed, so a client that sees the name finds the
    // object there. If the export fails, the name is never requested and registered_ stays false.
    registered_ = connection_.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                                             QDBusConnection::ExportAllSlots |
                                                 QDBusConnection::ExportAllSignals) &&
                  connection_.registerService(QStringLiteral("org.freedesktop.Notifications"));
}

FakeNotificationServer::~FakeNotificationServer() {
    connection_.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    connection_.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
}

QStringList FakeNotificationServer::GetCapabilities() {
    return capabilities_;
}

uint FakeNotificationServer::Notify(const QString& appName, uint replacesId, const QString& appIcon,
                                    const QString& summary, const QString& body,
                                    const QStringList& actions, const QVariantMap& hints,
                                    int expireTimeout) {
    if (refusing_) {
        // Once an error reply is sent, Qt D-Bus ignores the slot's return value, so the 0 never
        // reaches the caller. A refused call leaves no record and uses up no id.
        sendErrorReply(QStringLiteral("org.freedesktop.DBus.Error.Failed"),
                       QStringLiteral("refused"));
        return 0;
    }
    // A replacement keeps the id it names, without a check that it was ever shown. Calls with
    // replacesId 0, 1, 0 on a new server get ids 1, 1, 2, and all three are recorded.
    const uint id = replacesId != 0 ? replacesId : ++lastId_;
    Shown notification;
    notification.applicationName = appName;
    notification.replacesId = replacesId;
    notification.iconName = appIcon;
    notification.summary = summary;
    notification.body = body;
    notification.actions = actions;
    notification.hints = hints;
    notification.expireTimeout = expireTimeout;
    notification.id = id;
    shown_.push_back(notification);
    return id;
}

void FakeNotificationServer::CloseNotification(uint id) {
    closeRequests_.push_back(id);
}

} // namespace orvo::test
