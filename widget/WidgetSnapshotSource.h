#pragma once

#include "RoridoDizi/Snapshot/AgendaSnapshot.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace orvo::widget {

// The snapshot a widget shows: the application's file while it is fresh, else today and
// tomorrow from the calendar store, else the stale file, else nothing.
struct ObtainedSnapshot {
    std::optional<core::AgendaSnapshot> snapshot;
    bool partial = false;

    friend bool operator==(const ObtainedSnapshot&, const ObtainedSnapshot&) = default;
};

class WidgetSnapshotSource {
public:
    using Fallback = std::function<std::optional<core::AgendaSnapshot>(
        platform::Date now, const std::optional<core::AgendaSnapshot>& keeping,
        const platform::Calendar& calendar)>;

    // `snapshotPath` none: no group folder. `fallback` empty: no calendar store.
    WidgetSnapshotSource(std::optional<QString> snapshotPath, Fallback fallback);

    ObtainedSnapshot obtain(platform::Date now, const platform::Calendar& calendar) const;
    // The file as it is, however old, for the configuration's lists.
    std::optional<core::AgendaSnapshot> stored() const;

    // A store-built snapshot lacks the events of the Microsoft calendars the application
    // had; the widget says so rather than claim an empty day.
    static bool lacksMicrosoftEvents(const std::optional<core::AgendaSnapshot>& keeping);

private:
    struct Cache;

    std::optional<QString> path_;
    Fallback fallback_;
    // Every timeline of a reload reads the same file: it is decoded once per version of it.
    std::shared_ptr<Cache> cache_;
};

} // namespace orvo::widget
