#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace orvo::widget {

// The two application preferences the widget's calendar-store fallback honours. The file is
// only read, with the strict reader: a file this program cannot read gives the defaults and
// stays where it is for the application to deal with.
struct WidgetPreferences {
    std::optional<QString> localStorePath;
    QStringList disabledCalendars;

    // "$XDG_CONFIG_HOME/com.mavelin.orvo.agenda/preferences.json".
    static QString standardPath();
    static WidgetPreferences read(const QString& path);

    friend bool operator==(const WidgetPreferences&, const WidgetPreferences&) = default;
};

} // namespace orvo::widget
