#pragma once

#include "platform/foundation/Date.h"

#include <QHash>
#include <QString>

#include <cstddef>
#include <optional>

namespace orvo::platform::storealarms {

// The alarms already shown, by key, and the instant up to which every alarm was handled
// (shown, or passed over while alarms were off), kept in a small file so that an alarm is
// shown once across restarts and one missed while the program was not running is found.
//
// The file is JSON, mode 0600, replaced whole through a temporary file. It stays small: keys
// of alarms older than `keptSeconds` are forgotten, and at most `maximumEntries` are kept.
// A missing file reads as empty; an oversized or damaged one (or anything but a regular
// file) reads as empty and is moved aside to "<name>.invalid". Main thread only.
class DeliveredAlarms {
public:
    static constexpr std::size_t maximumEntries = 2000;
    static constexpr double keptSeconds = 3 * 86'400.0;
    static constexpr qint64 maximumFileSize = 1024 * 1024;

    // Reads the file at `path`; an empty path keeps everything in memory.
    explicit DeliveredAlarms(QString path);

    // $XDG_DATA_HOME/com.mavelin.orvo.agenda/delivered-alarms.json
    static QString defaultPath();

    bool contains(const QString& key) const { return delivered_.contains(key); }
    void insert(const QString& key, Date fireDate);
    std::size_t size() const { return static_cast<std::size_t>(delivered_.size()); }

    // None before the first plan ever made.
    std::optional<Date> handledUntil() const { return handledUntil_; }
    void setHandledUntil(Date date) { handledUntil_ = date; }

    // Forgets what is too old to matter and writes the file; false (and logged) when it
    // cannot be written.
    bool save(Date now);

private:
    void load();
    void setAside(const QString& reason) const;
    void prune(Date now);

    QString path_;
    QHash<QString, Date> delivered_;
    std::optional<Date> handledUntil_;
};

} // namespace orvo::platform::storealarms
