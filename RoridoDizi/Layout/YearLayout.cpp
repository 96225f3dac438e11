/*
 * Builds the data of a year view: the year's bounds, its days and months, a six-week grid for a
 * month, and the events of each day with the tooltip made from them. Grid cells and summaries are
 * both keyed by day starts, so a cell's date finds its summary as long as both were built with the
 * same calendar. An event is listed under each day of the range it touches, in input order, and
 * the calendar ranking and the first titles are read from that list. Only the tooltip keeps state
 * between calls, a date formatter for each thread.
 */
#include "RoridoDizi/Layout/YearLayout.h"

#include "RoridoDizi/L10n.h"
#include "RoridoDizi/Layout/CalendarPeriod.h"
#include "RoridoDizi/TextHelpers.h"
#include "platform/foundation/DateFormatSymbols.h"
#include "platform/foundation/DateFormatter.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace orvo::core {

using platform::Calendar;
using platform::CalendarComponent;
using platform::Date;
using platform::DateInterval;

// Pointers into events avoid copying a calendar for each event; they hold only while events is
// unchanged, and busiest copies out one model per id.
std::vector<CalendarModel> YearDaySummary::calendars() const {
    std::vector<const CalendarModel*> perEvent;
    perEvent.reserve(events.size());
    for (const EventModel& event : events)
        perEvent.push_back(&event.calendar);
    return busiest(perEvent);
}

// Counts by calendar id and keeps the first model seen for each. The pointers must not be null.
// Calendars with equal counts stay in order of first appearance: ids B, A, A, B, C give B, A, C.
std::vector<CalendarModel>
YearDaySummary::busiest(const std::vector<const CalendarModel*>& perEvent) {
    struct Tally {
        const CalendarModel* calendar;
        int count;
    };
    // A day has a few calendars: they are looked up in order until there are enough of them
    // for a hash to pay.
    constexpr std::size_t scanned = 8;
    std::vector<Tally> tallies;
    QHash<QString, std::size_t> positions;
    const auto position = [&](const QString& id) -> std::optional<std::size_t> {
        if (tallies.size() <= scanned) {
            for (std::size_t i = 0; i < tallies.size(); ++i) {
                if (tallies[i].calendar->id == id)
                    return i;
            }
            return std::nullopt;
        }
        // Filled once, at the first lookup after the ninth calendar was tallied, with the
        // positions of all nine.
        if (positions.isEmpty()) {
            for (std::size_t i = 0; i < tallies.size(); ++i)
                positions.insert(tallies[i].calendar->id, i);
        }
        const auto found = positions.constFind(id);
        return found == positions.constEnd() ? std::nullopt : std::optional(*found);
    };
    for (const CalendarModel* calendar : perEvent) {
        if (const auto found = position(calendar->id)) {
            ++tallies[*found].count;
            continue;
        }
        // Once the hash is in use it must learn each new id, or a repeat would be tallied as
        // another calendar. This comes before the push, while the size is still the new entry's
        // index.
        if (!positions.isEmpty())
            positions.insert(calendar->id, tallies.size());
        tallies.push_back({calendar, 1});
    }
    // Sorting has to wait until counting is done, because it moves the entries that the stored
    // positions refer to.
    std::stable_sort(tallies.begin(), tallies.end(), [](const Tally& a, const Tally& b) { return a.count > b.count; });
    std::vector<CalendarModel> result;
    result.reserve(tallies.size());
    for (const auto& tally : tallies)
        result.push_back(*tally.calendar);
    return result;
}

QStringList YearDaySummary::firstTitles(std::size_t count) const {
    QStringList titles;
    for (std::size_t index = 0; index < std::min(count, events.size()); ++index)
        titles.append(events[index].title);
    return titles;
}

DateInterval YearLayout::yearRange(Date containing, const Calendar& calendar) {
    // The era goes with the year, since a year number alone does not say which era it counts in.
    const auto year = calendar.components({CalendarComponent::year, CalendarComponent::era}, containing);
    const Date start = calendar.date(year).value_or(calendar.startOfDay(containing));
    const auto nextYear = calendar.dateByAdding(CalendarComponent::year, 1, start);
    // The fallback takes 366 days so that a leap year is not cut short.
    const Date end = nextYear ? calendar.startOfDay(*nextYear) : start.addingSeconds(366 * 86'400.0);
    return {start, end};
}

std::vector<Date> YearLayout::days(Date ofYearContaining, const Calendar& calendar) {
    return CalendarPeriod::days(yearRange(ofYearContaining, calendar), calendar);
}

std::vector<Date> YearLayout::months(Date ofYearContaining, const Calendar& calendar) {
    const Date start = yearRange(ofYearContaining, calendar).start;
    std::vector<Date> result;
    // Each month is counted from the year's start, so one failed step does not shift the later
    // ones. A failed month repeats the year's start, and the list keeps twelve entries.
    for (int month = 0; month < 12; ++month)
        result.push_back(calendar.startOfDay(calendar.dateByAdding(CalendarComponent::month, month, start).value_or(start)));
    return result;
}

std::vector<std::vector<std::optional<Date>>> YearLayout::monthGrid(Date date, const Calendar& calendar) {
    const auto fields = calendar.components({CalendarComponent::era, CalendarComponent::year, CalendarComponent::month}, date);
    const Date monthStart = calendar.date(fields).value_or(calendar.startOfDay(date));
    // A month starting on Wednesday (4) in a calendar with Monday (2) first leaves (4 - 2 + 7) % 7
    // = 2 blank cells.
    const int leadingBlanks = (calendar.component(CalendarComponent::weekday, monthStart) - calendar.firstWeekday() + 7) % 7;
    const auto dayRange = calendar.range(CalendarComponent::day, CalendarComponent::month, monthStart);
    // The range's upper bound is exclusive: 1 to 32 gives 31 days. Without a range the grid stays
    // blank.
    const int dayCount = dayRange ? dayRange->second - dayRange->first : 0;

    // Cells hold day starts, the keys of the per-day summaries: stepping from a month start
    // of 01:00 (its midnight skipped) by calendar days would give 01:00 on every later day.
    std::vector<std::vector<std::optional<Date>>> grid(6, std::vector<std::optional<Date>>(7));
    Date day = monthStart;
    for (int index = 0; index < dayCount; ++index, day = CalendarPeriod::nextDayStart(day, calendar)) {
        const int cell = index + leadingBlanks;
        // With at most 6 blanks, the 31st day falls in cell 36 at the latest; the check keeps a
        // longer count from writing past the 42 cells.
        if (cell < 42)
            grid[static_cast<std::size_t>(cell / 7)][static_cast<std::size_t>(cell % 7)] = day;
    }
    return grid;
}

QStringList YearLayout::weekdaySymbols(const Calendar& calendar) {
    const QStringList sundayFirst = platform::DateFormatSymbols::weekdaySymbols(
        calendar, platform::SymbolWidth::narrow, platform::SymbolContext::standalone);
    // Weekdays count from Sunday as 1, so Monday first gives a pivot of 1 and moves one symbol to
    // the end. Sunday first gives 0 and needs no turning.
    const auto pivot = static_cast<qsizetype>(calendar.firstWeekday() - 1);
    if (sundayFirst.size() != 7 || pivot <= 0 || pivot >= 7)
        return sundayFirst;
    return sundayFirst.mid(pivot) + sundayFirst.mid(0, pivot);
}

std::map<Date, YearDaySummary> YearLayout::summaries(const std::vector<EventModel>& events, const DateInterval& range,
                                                     const Calendar& calendar) {
    const DayTable table(CalendarPeriod::days(range, calendar), calendar);
    std::map<Date, YearDaySummary> result;
    for (const EventModel& event : events) {
        // Events skipped here are missing from the day's count, titles and calendars alike.
        if (event.type.isReminder() || event.status() == EventStatus::declined)
            continue;
        const Date clippedStart = std::max(event.start, range.start);
        const Date clippedEnd = std::min(event.end, range.end);
        // Nothing is left after clipping when the event lies outside the range or has no length.
        // Only one that starts inside the range is kept, under the day holding its start.
        if (!(clippedEnd > clippedStart)) {
            if (event.start >= range.start && event.start < range.end) {
                const std::size_t day = table.firstDayEndingAfter(clippedStart);
                if (day < table.size())
                    result[table.start(day)].events.push_back(event);
            }
            continue;
        }
        // An event from 22:00 to 02:00 is listed under both days; one that ends exactly at
        // midnight is not listed under the day beginning then.
        for (std::size_t day = table.firstDayEndingAfter(clippedStart); day < table.size() && table.start(day) < clippedEnd;
             ++day)
            result[table.start(day)].events.push_back(event);
    }
    return result;
}

// The steps are fixed rather than relative to the busiest day: 2 events give 1, 3 give 2 and 6
// give 3.
int YearLayout::intensity(long long eventCount) {
    if (eventCount <= 0)
        return 0;
    if (eventCount <= 2)
        return 1;
    if (eventCount <= 5)
        return 2;
    return 3;
}

// The widest limit is tested first and each limit is inclusive: 860 gives 4, 859 gives 3, and
// anything under 540 gives 2.
int YearLayout::columns(double width) {
    if (width >= 860)
        return 4;
    if (width >= 540)
        return 3;
    return 2;
}

QString YearLayout::tooltip(Date day, const YearDaySummary* summary, const Calendar& calendar) {
    // The heading follows the user's own locale, whatever locale the grid's calendar has.
    thread_local std::optional<platform::DateFormatter> formatter;
    const Calendar userCalendar = calendar.withLocale(platform::Locale::current());
    // The formatter is reused until the user's calendar differs from its own, so a changed locale
    // shows in the next tooltip.
    if (!formatter || !(formatter->calendar() == userCalendar))
        formatter = platform::DateFormatter::fromTemplate(QStringLiteral("EEEEdMMMM"), userCalendar);
    const QString heading = ucfirst(formatter->string(day));

    // Days without events get no entry in the summaries, so a null summary reads the same as an
    // empty one.
    if (summary == nullptr || summary->events.empty())
        return heading + u'\n' + L10n::text(QStringLiteral("Sem eventos"), QStringLiteral("No events"));

    const auto count = summary->count();
    const QString countText = count == 1 ? L10n::text(QStringLiteral("1 evento"), QStringLiteral("1 event"))
                                         : QString::number(count) + L10n::text(QStringLiteral(" eventos"), QStringLiteral(" events"));
    QStringList lines{heading + QStringLiteral(" · ") + countText};
    for (const QString& title : summary->firstTitles(3))
        lines.append(QStringLiteral("• ") + title);
    // Three titles are listed above, so five events end with "+2 more".
    if (count > 3)
        lines.append(u'+' + QString::number(count - 3) + L10n::text(QStringLiteral(" mais"), QStringLiteral(" more")));
    return lines.join(u'\n');
}

} // namespace orvo::core
