#pragma once

#include "RoridoDizi/Events/EventModel.h"
#include "platform/foundation/Calendar.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace orvo::core {

// The events of one day of the year view, in the order they were added.
struct YearDaySummary {
    std::vector<EventModel> events;

    std::size_t count() const { return events.size(); }
    // The distinct calendars of the events, busiest first; ties keep the order of first
    // appearance.
    std::vector<CalendarModel> calendars() const;
    // The same ranking over the calendars of events kept elsewhere, one per event, so a
    // caller need not copy its events into a summary to rank them.
    static std::vector<CalendarModel> busiest(const std::vector<const CalendarModel*>& perEvent);
    QStringList firstTitles(std::size_t count) const;
};

// The arithmetic and texts of the year view: twelve month grids of six weeks each, day cells
// tinted by how busy they are, and a tooltip per day.
class YearLayout {
public:
    YearLayout() = delete;

    static platform::DateInterval yearRange(platform::Date containing, const platform::Calendar& calendar);
    static std::vector<platform::Date> days(platform::Date ofYearContaining, const platform::Calendar& calendar);
    static std::vector<platform::Date> months(platform::Date ofYearContaining, const platform::Calendar& calendar);
    // 6 rows of 7 cells; cells outside the month are empty.
    static std::vector<std::vector<std::optional<platform::Date>>> monthGrid(platform::Date date,
                                                                             const platform::Calendar& calendar);
    static QStringList weekdaySymbols(const platform::Calendar& calendar);
    static std::map<platform::Date, YearDaySummary> summaries(const std::vector<EventModel>& events,
                                                              const platform::DateInterval& range,
                                                              const platform::Calendar& calendar);
    static int intensity(long long eventCount);
    static int columns(double width);
    static QString tooltip(platform::Date day, const YearDaySummary* summary, const platform::Calendar& calendar);
};

} // namespace orvo::core
