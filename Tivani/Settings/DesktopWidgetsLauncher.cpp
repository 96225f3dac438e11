#include "Tivani/Settings/DesktopWidgetsLauncher.h"

#include "RoridoDizi/Snapshot/WidgetReloadBus.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>

namespace orvo::app {

namespace {
Q_LOGGING_CATEGORY(widgetsLog, "orvo.settings.widgets")
}

void DesktopWidgetsLauncher::activate(QDBusConnection bus) {
    QDBusMessage start = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("StartServiceByName"));
    start << core::WidgetReloadBus::service << 0u;
    // Its own: deletes itself once the bus answered; nobody else waits for it.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(start));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [](QDBusPendingCallWatcher* finished) {
                         const QDBusPendingReply<unsigned> reply = *finished;
                         if (reply.isError())
                             qCWarning(widgetsLog) << "the desktop widgets could not be started:"
                                                   << reply.error().name();
                         finished->deleteLater();
                     });
}

} // namespace orvo::app
