#pragma once

#include <QString>

namespace orvo::core {

// The D-Bus names by which the application asks the widget program to reread the snapshot.
// Both programs build against these; the widget also watches the snapshot's folder, so a
// missed call only delays the reload.
struct WidgetReloadBus {
    WidgetReloadBus() = delete;

    static inline const QString service = QStringLiteral("com.mavelin.orvo.agenda.widget");
    static inline const QString path = QStringLiteral("/com/mavelin/orvo/agenda/widget");
    static inline const QString interface = QStringLiteral("com.mavelin.orvo.agenda.WidgetCenter");
    // No arguments, no answer.
    static inline const QString reloadAllTimelines = QStringLiteral("ReloadAllTimelines");
};

} // namespace orvo::core
