/*
 * Builds the entries and timelines for the agenda and reminders widgets. Each request obtains a
 * snapshot from the source and narrows it to the intent's selection before anything else looks at
 * it, so the dates of a timeline come only from what was selected. A timeline then gathers the
 * moments at which its drawing may change, sorts them, and makes one entry per moment, all sharing
 * a single snapshot and differing only in date.
 */
#include "widget/TimelineProviders.h"

#include "widget/WidgetSamples.h"

#include <algorithm>

namespace orvo::widget {
namespace {

using platform::Date;

constexpr int changeDateLimit = 30;
constexpr double reloadInterval = 1800;

std::vector<Date> sortedUnique(std::vector<Date> dates) {
    // Sorting must come first, since unique removes only neighbouring duplicates.
    std::sort(dates.begin(), dates.end());
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
    return dates;
}

template <typename Entry, typename Make>
Timeline<Entry> timelineOf(const std::vector<Date>& dates, Date reloadAfter, const Make& make) {
    Timeline<Entry> timeline;
    timeline.reloadAfter = reloadAfter;
    timeline.entries.reserve(dates.size());
    for (const Date date : dates)
        timeline.entries.push_back(make(date));
    return timeline;
}

} // namespace

Date nextDayStart(Date now, const platform::Calendar& calendar) {
    // Going back to the start of the day first makes the result a midnight: from 15:00, adding a
    // day directly would give 15:00 tomorrow. The calendar adds the day, so its length is not
    // assumed to be 86400 seconds.
    return calendar.dateByAdding(platform::CalendarComponent::day, 1, calendar.startOfDay(now))
        .value_or(now.addingSeconds(3600));
}

Date reloadDate(Date now, Date nextDayStart) {
    // At 10:00 this gives 10:30; at 23:50 midnight comes first and wins.
    return std::min(now.addingSeconds(reloadInterval), nextDayStart);
}

// --- agenda ---

ObtainedSnapshot AgendaProvider::filtered(const AgendaWidgetIntent& intent, Date now,
                                          const platform::Calendar& calendar) const {
    ObtainedSnapshot obtained = source_.obtain(now, calendar);
    if (obtained.snapshot)
        obtained.snapshot = obtained.snapshot->filtered(intent.selectedIDs(), intent.allDayEvents);
    return obtained;
}

AgendaEntry AgendaProvider::placeholder(Date now, const platform::Calendar& calendar) const {
    return {now, shareSnapshot(WidgetSamples::agenda(now, calendar)), false};
}

AgendaEntry AgendaProvider::snapshot(const AgendaWidgetIntent& intent, bool isPreview, Date now,
                                     const platform::Calendar& calendar) const {
    ObtainedSnapshot obtained = filtered(intent, now, calendar);
    // Outside a preview the missing snapshot is passed on as it is, so sample data does not appear
    // in a placed widget.
    if (isPreview && !obtained.snapshot)
        return placeholder(now, calendar);
    return {now, shareSnapshot(std::move(obtained.snapshot)), obtained.partial};
}

Timeline<AgendaEntry> AgendaProvider::timeline(const AgendaWidgetIntent& intent, Date now,
                                               const platform::Calendar& calendar) const {
    const ObtainedSnapshot obtained = filtered(intent, now, calendar);
    const Date midnight = nextDayStart(now, calendar);
    std::vector<Date> dates{now};
    if (obtained.snapshot) {
        for (const Date change : obtained.snapshot->changeDates(now, changeDateLimit)) {
            // Changes past midnight are left out because the timeline ends there. One that falls
            // exactly on midnight is kept and later merges with the midnight entry.
            if (change <= midnight)
                dates.push_back(change);
        }
    }
    // Added even without a snapshot, so a timeline has an entry for now and one for the day's end.
    // Entries may lie beyond the reload date: from 10:00 they run to midnight while the reload is
    // due at 10:30.
    dates.push_back(midnight);
    const SharedSnapshot shared = shareSnapshot(obtained.snapshot);
    return timelineOf<AgendaEntry>(sortedUnique(std::move(dates)), reloadDate(now, midnight),
                                   [&](Date date) {
                                       // The partial mark is the same for the whole timeline,
                                       // since all entries come from one obtained snapshot.
                                       return AgendaEntry{date, shared, obtained.partial};
                                   });
}

// --- reminders ---

ObtainedSnapshot RemindersProvider::filtered(const RemindersWidgetIntent& intent, Date now,
                                             const platform::Calendar& calendar) const {
    ObtainedSnapshot obtained = source_.obtain(now, calendar);
    if (obtained.snapshot)
        obtained.snapshot = obtained.snapshot->filtered(intent.selectedIDs());
    return obtained;
}

RemindersEntry RemindersProvider::placeholder(Date now, const platform::Calendar& calendar) const {
    return {now, shareSnapshot(WidgetSamples::reminders(now, calendar))};
}

RemindersEntry RemindersProvider::snapshot(const RemindersWidgetIntent& intent, bool isPreview,
                                           Date now, const platform::Calendar& calendar) const {
    ObtainedSnapshot obtained = filtered(intent, now, calendar);
    // A snapshot without reminders counts as nothing to show here, while one with an empty list is
    // shown as it is.
    if (isPreview && (!obtained.snapshot || !obtained.snapshot->reminders))
        return placeholder(now, calendar);
    return {now, shareSnapshot(std::move(obtained.snapshot))};
}

Timeline<RemindersEntry> RemindersProvider::timeline(const RemindersWidgetIntent& intent, Date now,
                                                     const platform::Calendar& calendar) const {
    const ObtainedSnapshot obtained = filtered(intent, now, calendar);
    const Date midnight = nextDayStart(now, calendar);
    std::vector<Date> dates{now};
    if (obtained.snapshot && obtained.snapshot->reminders) {
        for (const core::AgendaSnapshot::Reminder& reminder : *obtained.snapshot->reminders) {
            // All-day reminders add no entry of their own, as they have no due time within the
            // day. A reminder due exactly now is covered by the entry for now, so the comparison
            // is strict.
            if (!reminder.isAllDay && reminder.due > now && reminder.due <= midnight)
                dates.push_back(reminder.due);
        }
    }
    dates.push_back(midnight);
    const SharedSnapshot shared = shareSnapshot(obtained.snapshot);
    return timelineOf<RemindersEntry>(sortedUnique(std::move(dates)), reloadDate(now, midnight),
                                      [&](Date date) {
                                          return RemindersEntry{date, shared};
                                      });
}

} // namespace orvo::widget
