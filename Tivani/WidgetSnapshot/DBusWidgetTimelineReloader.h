#pragma once

#include "Tivani/WidgetSnapshot/WidgetTimelineReloading.h"

#include <QDBusConnection>

namespace orvo::app {

// Calls the widget program's reload method on the session bus without waiting for an answer
// and without starting the program when it is not running: the widget reads the snapshot
// anyway when it starts.
class DBusWidgetTimelineReloader final : public WidgetTimelineReloading {
public:
    explicit DBusWidgetTimelineReloader(QDBusConnection connection = QDBusConnection::sessionBus())
        : connection_(std::move(connection)) {}

    void reloadAllTimelines() override;

private:
    QDBusConnection connection_;
};

} // namespace orvo::app
