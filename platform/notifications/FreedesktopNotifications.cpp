/*
 * Speaks to the notification server over D-Bus: requests are sent asynchronously, and coroutines
 * pick up the replies. The replies to capabilities() and notify() pass through throwIfError(),
 * which turns failures into NotificationError before a value is read. Signals from the bus arrive
 * at the private slots and are emitted again as Qt signals. The object may be destroyed during a
 * call, so no coroutine counts on it after the wait.
 */
#include "platform/notifications/FreedesktopNotifications.h"

#include "platform/notifications/NotificationError.h"
#include "platform/notifications/NotificationsLog.h"

#include <QCoro/QCoroDBusPendingCall>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QPointer>

namespace orvo::platform {

Q_LOGGING_CATEGORY(notificationsLog, "orvo.notifications")

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

QDBusMessage methodCall(const QString& method, const QVariantList& arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    message.setArguments(arguments);
    return message;
}

// An empty reply counts as a failure, so callers may read constFirst() afterwards. Just the
// error's name is passed on, since the server's wording could quote the notification.
void throwIfError(const QDBusMessage& reply, const QString& method) {
    if (reply.type() == QDBusMessage::ErrorMessage)
        throw NotificationError(method + QStringLiteral(": ") + reply.errorName());
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        throw NotificationError(method + QStringLiteral(": no answer"));
}

} // namespace

// SLOT() names the handlers as text, so their parameter types must match the signal's arguments; a
// mismatch shows only at run time.
FreedesktopNotifications::FreedesktopNotifications(QDBusConnection connection, QObject* parent)
    : QObject(parent), connection_(std::move(connection)) {
    // With the service's name given, Qt delivers only signals sent by the name's owner.
    connection_.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                        SLOT(handleActionInvoked(uint, QString)));
    connection_.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                        SLOT(handleNotificationClosed(uint, uint)));
}

FreedesktopNotifications::~FreedesktopNotifications() {
    connection_.disconnect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                           SLOT(handleActionInvoked(uint, QString)));
    connection_.disconnect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                           SLOT(handleNotificationClosed(uint, uint)));
}

// Only a good answer is kept: a failure throws before the store, so the next call asks again.
// Calls made before the first answer each send their own query.
QCoro::Task<QStringList> FreedesktopNotifications::capabilities() {
    // A copy: QCoro moves from a non-const lvalue given to co_return.
    if (capabilities_)
        co_return QStringList(*capabilities_);
    const QPointer<FreedesktopNotifications> self(this);
    QDBusConnection connection = connection_;
    const QDBusMessage reply = co_await QDBusPendingCall(connection.asyncCall(
        methodCall(QStringLiteral("GetCapabilities")), callTimeoutMilliseconds));
    throwIfError(reply, QStringLiteral("GetCapabilities"));
    const QStringList offered = reply.arguments().constFirst().toStringList();
    // The pointer is taken once: g++ -O3 sees a null dereference in a second QPointer access.
    if (FreedesktopNotifications* live = self.data())
        live->capabilities_ = offered;
    co_return offered;
}

QCoro::Task<uint> FreedesktopNotifications::notify(DesktopNotification notification) {
    QDBusConnection connection = connection_;
    // The order and types of these arguments make up the call's D-Bus signature, so replacesId
    // must stay uint and expireTimeout int.
    const QDBusMessage call =
        methodCall(QStringLiteral("Notify"),
                   {notification.applicationName, notification.replacesId, notification.iconName,
                    notification.summary, notification.body, notification.actions,
                    notification.hints, notification.expireTimeout});
    const QDBusMessage reply =
        co_await QDBusPendingCall(connection.asyncCall(call, callTimeoutMilliseconds));
    throwIfError(reply, QStringLiteral("Notify"));
    const QVariant id = reply.arguments().constFirst();
    // toUInt() would give 0 for a value it cannot convert, and 0 is no id of a shown notification,
    // so the type is checked first.
    if (id.metaType() != QMetaType::fromType<uint>())
        throw NotificationError(QStringLiteral("Notify: unexpected answer"));
    co_return id.toUInt();
}

void FreedesktopNotifications::closeNotification(uint id) {
    const QDBusPendingCall pending = connection_.asyncCall(
        methodCall(QStringLiteral("CloseNotification"), {id}), callTimeoutMilliseconds);
    // throwIfError() does not fit here, because a successful reply to this method carries no
    // arguments. The coroutine gets the pending call by value and uses no member, so it can
    // outlive this object.
    [](QDBusPendingCall call) -> QCoro::Task<void> {
        const QDBusMessage reply = co_await call;
        if (reply.type() == QDBusMessage::ErrorMessage)
            qCInfo(notificationsLog) << "closing a notification failed:" << reply.errorName();
    }(pending);
}

void FreedesktopNotifications::handleActionInvoked(uint id, const QString& actionKey) {
    Q_EMIT actionInvoked(id, actionKey);
}

void FreedesktopNotifications::handleNotificationClosed(uint id, uint reason) {
    Q_EMIT notificationClosed(id, reason);
}

} // namespace orvo::platform
