#pragma once

#include "RoridoDizi/Snapshot/AgendaSnapshot.h"

#include <utility>
#include <vector>

namespace orvo::core {

// The reminders widget's groups: overdue, due later today, and the days ahead.
struct ReminderSections {
    enum class Kind { overdue, today, upcoming };
    struct Section {
        Kind kind;
        std::vector<AgendaSnapshot::Reminder> items;
        friend bool operator==(const Section&, const Section&) = default;
    };

    std::vector<AgendaSnapshot::Reminder> overdue;
    std::vector<AgendaSnapshot::Reminder> today;
    std::vector<AgendaSnapshot::Reminder> upcoming;

    ReminderSections() = default;
    ReminderSections(const AgendaSnapshot& snapshot, platform::Date now,
                     const platform::Calendar& calendar);

    int dueCount() const { return static_cast<int>(overdue.size() + today.size()); }
    // The groups that fit in `rows` rows, in order, each cut to what is left.
    std::vector<Section> sections(int rows, bool includeUpcoming) const;

    friend bool operator==(const ReminderSections&, const ReminderSections&) = default;
};

} // namespace orvo::core
