#pragma once

#include "platform/foundation/Calendar.h"

#include <QString>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace orvo::core {

enum class CalendarPeriodKind { day, week, month };

QString rawValue(CalendarPeriodKind kind);
std::optional<CalendarPeriodKind> calendarPeriodKindFromRaw(const QString& raw);
inline constexpr CalendarPeriodKind allCalendarPeriodKinds[] = {CalendarPeriodKind::day, CalendarPeriodKind::week,
                                                                CalendarPeriodKind::month};

// Periods of a day, a week or a month that the agenda window steps through, and the grouping
// of items by the days they touch. Every date the calendar cannot compute falls back to a
// fixed number of seconds, the start of the day or the unchanged date.
class CalendarPeriod {
public:
    CalendarPeriod() = delete;

    static constexpr int sunday = 1;
    static constexpr int monday = 2;

    static platform::Calendar calendar(const platform::Calendar& calendar, int firstWeekday);
    static platform::Date startOfWeek(platform::Date date, const platform::Calendar& calendar);
    static platform::DateInterval interval(CalendarPeriodKind kind, platform::Date date,
                                           const platform::Calendar& calendar);
    // A month's whole weeks, as its grid shows them; other periods are their plain interval.
    static platform::DateInterval visibleInterval(CalendarPeriodKind kind, platform::Date date,
                                                  const platform::Calendar& calendar);
    static std::vector<std::vector<platform::Date>> monthWeeks(platform::Date date,
                                                               const platform::Calendar& calendar);
    // The start of every day that begins before the interval's end, from its start's day.
    static std::vector<platform::Date> days(const platform::DateInterval& interval,
                                            const platform::Calendar& calendar);
    static platform::Date shifted(platform::Date date, CalendarPeriodKind kind, int value,
                                  const platform::Calendar& calendar);
    static bool touches(platform::Date start, platform::Date end, platform::Date dayStart,
                        const platform::Calendar& calendar);

    // Items by the start of each day of the interval they touch, in input order. Each item
    // is placed by looking its days up, never by testing it against every day.
    template <typename Item>
    static std::map<platform::Date, std::vector<Item>> indexByDay(
        const std::vector<Item>& items, const platform::DateInterval& interval, const platform::Calendar& calendar,
        const std::function<platform::Date(const Item&)>& start, const std::function<platform::Date(const Item&)>& end);

    // The day after a day's start: the next day's start, also when the clocks skip a midnight.
    static platform::Date nextDayStart(platform::Date dayStart, const platform::Calendar& calendar);
};

// Day starts with their ends, for placing many items by binary search.
class DayTable {
public:
    DayTable(std::vector<platform::Date> dayStarts, const platform::Calendar& calendar);

    std::size_t size() const { return starts_.size(); }
    platform::Date start(std::size_t index) const { return starts_[index]; }
    platform::Date end(std::size_t index) const { return ends_[index]; }
    // The first day whose end lies after the date; size() when there is none.
    std::size_t firstDayEndingAfter(platform::Date date) const;

private:
    std::vector<platform::Date> starts_;
    std::vector<platform::Date> ends_;
};

template <typename Item>
std::map<platform::Date, std::vector<Item>> CalendarPeriod::indexByDay(
    const std::vector<Item>& items, const platform::DateInterval& interval, const platform::Calendar& calendar,
    const std::function<platform::Date(const Item&)>& start, const std::function<platform::Date(const Item&)>& end) {
    const DayTable table(days(interval, calendar), calendar);
    std::map<platform::Date, std::vector<Item>> index;
    for (const Item& item : items) {
        const platform::Date itemStart = start(item);
        const platform::Date itemEnd = end(item);
        const bool hasLength = itemEnd > itemStart;
        for (std::size_t day = table.firstDayEndingAfter(itemStart); day < table.size(); ++day) {
            const bool touched = hasLength ? itemStart < table.end(day) && itemEnd > table.start(day)
                                           : itemStart >= table.start(day) && itemStart < table.end(day);
            if (!touched)
                break;
            index[table.start(day)].push_back(item);
        }
    }
    return index;
}

} // namespace orvo::core
