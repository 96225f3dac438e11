/*
 * Sorts a snapshot's reminders into three lists when constructed, then hands them out cut to a
 * number of rows. Reminders due today are divided by whether their time has passed, and sections()
 * only reads the lists, so it can be called again with other limits.
 */
#include "RoridoDizi/Snapshot/ReminderSections.h"

#include <algorithm>

namespace orvo::core {

ReminderSections::ReminderSections(const AgendaSnapshot& snapshot, platform::Date now,
                                   const platform::Calendar& calendar)
    : upcoming(snapshot.upcomingReminders(now, calendar)) {
    for (AgendaSnapshot::Reminder& reminder : snapshot.remindersDueToday(now, calendar)) {
        if (AgendaSnapshot::isOverdue(reminder, now, calendar))
            overdue.push_back(std::move(reminder));
        else
            today.push_back(std::move(reminder));
    }
}

std::vector<ReminderSections::Section> ReminderSections::sections(int rows,
                                                                  bool includeUpcoming) const {
    // Static, so that the pointer taken below stays valid and no list is copied.
    static const std::vector<AgendaSnapshot::Reminder> none;
    const std::pair<Kind, const std::vector<AgendaSnapshot::Reminder>*> kinds[] = {
        {Kind::overdue, &overdue},
        {Kind::today, &today},
        {Kind::upcoming, includeUpcoming ? &upcoming : &none},
    };
    std::vector<Section> result;
    int budget = rows;
    for (const auto& [kind, list] : kinds) {
        if (list->empty() || budget <= 0)
            continue;
        // The budget is above zero here, so the cast cannot wrap. With 5 rows, 3 overdue and 4 due
        // today, the groups get 3 and 2, and upcoming is left out.
        const auto taken = std::min<std::size_t>(list->size(), static_cast<std::size_t>(budget));
        result.push_back({kind, {list->begin(), list->begin() + static_cast<long>(taken)}});
        budget -= static_cast<int>(taken);
    }
    return result;
}

} // namespace orvo::core
