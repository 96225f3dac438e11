#pragma once

#include "Tivani/MonthGrid/CalendarCellViewModel.h"
#include "Tivani/MonthGrid/DateEvents.h"
#include "Tivani/MonthGrid/EventSearch.h"
#include "Tivani/MonthGrid/GridEventIndex.h"
#include "Tivani/MonthGrid/WeekDay.h"

#include <QList>
#include <QSizeF>

#include <memory>
#include <optional>
#include <vector>

// The steps of the month grid model, each a plain function of its inputs so that the model
// only wires them to streams.
namespace orvo::app::MonthGridRules {

using Cells = std::vector<CalendarCellViewModel>;
using Position = GridEventIndex::Position;

// A subset of a fetch's events, in fetch order. Two subsets are equal when they come from the
// same placement and hold the same positions, which spares comparing thousands of events.
struct EventSubset {
    std::shared_ptr<const GridEventIndex> index;
    std::vector<Position> positions;
    std::vector<char> contains; // by position

    friend bool operator==(const EventSubset& a, const EventSubset& b) {
        return a.index == b.index && a.positions == b.positions;
    }
};

std::vector<WeekDay> weekDays(const platform::Calendar& calendar, const QList<int>& highlighted);

// The grid's first day: the first weekday on or before the month's first day, moved down by
// whole weeks when the rows end before the selected day.
std::optional<platform::Date> gridStart(int weekCount, const platform::DateInterval& month,
                                        platform::Date selected,
                                        const platform::Calendar& calendar);

// weekCount × 7 plain cells from `firstDay`; `month` tells which of them are in the month.
Cells baseCells(int weekCount, platform::Date firstDay, const platform::DateInterval& month,
                const platform::Calendar& calendar, EventDotsStyle dotsStyle);

std::optional<std::vector<int>> weekNumbers(bool show, const Cells& cells,
                                            const platform::Calendar& calendar);

// The fetch window for the year of `date`: a week before it to a month after it, or to the
// last day the grid shows of its December at the most rows, whichever is later.
std::optional<platform::DateInterval> fetchWindow(platform::Date date,
                                                  const platform::Calendar& calendar);

std::optional<EventSubset> visibleEvents(const std::shared_ptr<const GridEventIndex>& index,
                                         bool showDeclined, bool showAllDay,
                                         const EventSearch& search);
// All-day events of the holiday calendars, whatever the filters hide.
std::optional<EventSubset> holidayEvents(const std::shared_ptr<const GridEventIndex>& index,
                                         const QStringList& holidayCalendars);

// The subset's events covering the cell's day, in fetch order.
std::vector<Position> eventsOnDay(const EventSubset& subset, const CalendarCellViewModel& cell);

Cells markHolidays(Cells cells, const std::optional<EventSubset>& holidays);
Cells decorateLunar(Cells cells, const std::optional<EventSubset>& holidays, bool showLunar);
Cells markToday(Cells cells, platform::Date today);
// Each cell's visible events; today's cell also lists those starting on the next
// `futureDays` days.
Cells placeEvents(Cells cells, const std::optional<EventSubset>& visible, int futureDays);
Cells markSelected(Cells cells, platform::Date selected);
Cells markHovered(Cells cells, const std::optional<platform::Date>& hovered,
                  Qt::KeyboardModifiers modifiers, bool hoverNeedsAlt);

// Pending invitations that start today or later, in fetch order.
std::vector<core::EventModel> pendingInvitations(const std::optional<EventSubset>& all,
                                                 platform::Date now,
                                                 const platform::Calendar& calendar);

// At most `limit` of the events, those starting nearest to `now`, in start order.
std::vector<core::EventModel> nearest(std::vector<core::EventModel> events, platform::Date now,
                                      std::size_t limit);

// The same over a subset of a fetch, copying only the events kept.
std::vector<core::EventModel> nearest(const EventSubset& subset, platform::Date now,
                                      std::size_t limit);

// The day the list shows: the hovered cell, else the selected one; today's list begins with
// the incomplete reminders of the grid's earlier days.
std::optional<DateEvents> dayList(const Cells& cells);

QSizeF cellSize(double scaling, bool showLunar);

// Settings read from the preferences file are clamped to what the settings page offers.
int clampedWeekCount(int weekCount);
double clampedScaling(double scaling);

} // namespace orvo::app::MonthGridRules
