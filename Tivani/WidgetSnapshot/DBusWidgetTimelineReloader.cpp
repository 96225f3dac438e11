/*
 * Builds a new method-call message for each reload and hands it to the stored connection, which
 * sends it one way.
 */
#include "Tivani/WidgetSnapshot/DBusWidgetTimelineReloader.h"

#include "RoridoDizi/Snapshot/WidgetReloadBus.h"

#include <QDBusMessage>

namespace orvo::app {

void DBusWidgetTimelineReloader::reloadAllTimelines() {
    using core::WidgetReloadBus;
    QDBusMessage call = QDBusMessage::createMethodCall(
        WidgetReloadBus::service, WidgetReloadBus::path, WidgetReloadBus::interface,
        WidgetReloadBus::reloadAllTimelines);
    // Set before sending, because a D-Bus method call allows service activation by default.
    call.setAutoStartService(false);
    connection_.send(call);
}

} // namespace orvo::app
