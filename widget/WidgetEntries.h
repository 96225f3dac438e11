#pragma once

#include "RoridoDizi/Snapshot/AgendaSnapshot.h"
#include "platform/foundation/Date.h"

#include <memory>
#include <optional>
#include <vector>

namespace orvo::widget {

// A timeline's entries all show the same snapshot; they share one value that nobody changes,
// rather than each carrying a copy of a day's events.
using SharedSnapshot = std::shared_ptr<const core::AgendaSnapshot>;

inline SharedSnapshot shareSnapshot(std::optional<core::AgendaSnapshot> snapshot) {
    return snapshot ? std::make_shared<const core::AgendaSnapshot>(std::move(*snapshot)) : nullptr;
}

// One step of a widget's timeline: what the widget shows from `date` on. No snapshot means
// the widget shows its empty state.
struct AgendaEntry {
    platform::Date date;
    SharedSnapshot snapshot;
    // Built from the calendar store while the kept snapshot names Microsoft calendars, whose
    // events the store does not hold: the views say that some events are missing.
    bool partial = false;

    friend bool operator==(const AgendaEntry&, const AgendaEntry&) = default;
};

// Reminders always come from the application's file (the calendar store only stands in for
// events), so a reminders entry is never partial.
struct RemindersEntry {
    platform::Date date;
    SharedSnapshot snapshot;

    friend bool operator==(const RemindersEntry&, const RemindersEntry&) = default;
};

// The entries of one timeline and the instant by which the host asks for a new one.
template <typename Entry> struct Timeline {
    std::vector<Entry> entries;
    platform::Date reloadAfter;

    friend bool operator==(const Timeline&, const Timeline&) = default;
};

} // namespace orvo::widget
