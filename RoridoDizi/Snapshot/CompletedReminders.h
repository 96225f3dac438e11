#pragma once

#include "RoridoDizi/Snapshot/AgendaSnapshot.h"
#include "platform/foundation/Date.h"

#include <QSet>
#include <QString>

#include <map>
#include <optional>

namespace orvo::core {

// Reminders marked complete, each with the instant it happened, so that a snapshot can be
// shown without those completed within ten minutes of the moment shown. Stored as
// "widget-concluidos.json" in the group container.
struct CompletedReminders {
    static const QString fileName;
    static constexpr double window = 600;
    static constexpr double retention = 86'400;

    // Reminder id → completion instant; ordered, so the file lists ids in ascending order.
    std::map<QString, platform::Date> completedAt;

    CompletedReminders() = default;
    explicit CompletedReminders(std::map<QString, platform::Date> completed)
        : completedAt(std::move(completed)) {}

    // Sets the id's instant and drops entries a day or more older than `at`.
    void record(const QString& id, platform::Date at);
    // The ids completed within [at - 600 s, at + 600 s).
    QSet<QString> hiddenIDs(platform::Date at) const;

    static std::optional<QString> defaultURL(const QString& group);
    // Never fails: a missing, unreadable, oversized or malformed file is an empty record.
    static CompletedReminders read(const std::optional<QString>& path);
    // Always writes, atomically, 0600 from the start into a 0700 folder. Throws
    // CalendarStoreError (no path: notFound), or SnapshotEncodingError.
    void write(const std::optional<QString>& path) const;
    QByteArray encoded() const;

    friend bool operator==(const CompletedReminders&, const CompletedReminders&) = default;
};

} // namespace orvo::core
