#pragma once

#include "widget/WidgetKind.h"

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace orvo::widget {

// What the user chose for one widget, as stored: the identifiers only, resolved against the
// snapshot each time, so that a calendar that is gone simply drops out.
struct WidgetConfiguration {
    // None or empty: every calendar (or list).
    std::optional<QStringList> ids;
    bool allDayEvents = true;

    friend bool operator==(const WidgetConfiguration&, const WidgetConfiguration&) = default;
};

// One widget the user placed on the desktop.
struct WidgetRecord {
    QString id;
    WidgetKind kind = WidgetKind::agenda;
    WidgetFamily family = WidgetFamily::small;
    // The screen's name; the position is kept per screen.
    QString screen;
    std::optional<QPoint> position;
    WidgetConfiguration configuration;

    friend bool operator==(const WidgetRecord&, const WidgetRecord&) = default;
};

// The widgets file, "$XDG_CONFIG_HOME/com.mavelin.orvo.agenda/widgets.json". Any program of
// the user can write it, so it is read with limits: a file over 64 KiB or that is not a JSON
// object is unreadable; entries that do not make sense are skipped; at most 20 are kept.
class WidgetRecords {
public:
    WidgetRecords() = delete;

    static constexpr qsizetype maxFileSize = 64 * 1024;
    static constexpr std::size_t maxWidgets = 20;

    static QString standardPath();
    // None when the file exists but cannot be read as widgets.
    static std::optional<std::vector<WidgetRecord>> decode(const QByteArray& bytes);
    static QByteArray encode(const std::vector<WidgetRecord>& records);
    // A missing file is an empty list.
    static std::optional<std::vector<WidgetRecord>> read(const QString& path);
    // Written whole under a temporary name, 0600, and renamed into place. Throws
    // CalendarStoreError when it cannot be written.
    static void write(const QString& path, const std::vector<WidgetRecord>& records);
};

} // namespace orvo::widget
