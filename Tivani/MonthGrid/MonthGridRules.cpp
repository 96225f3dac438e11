/*
 * Builds the month grid step by step over a list of cells. gridStart picks the first day,
 * baseCells lays out the days, and the later steps take the cells by value and return them with
 * more fields filled in. visibleEvents and holidayEvents narrow a shared event index to subsets of
 * positions, which those steps look up by day. Order matters: placeEvents reads isToday, so
 * markToday goes before it, and dayList reads the flags and the placed events, so it goes last.
 */
#include "Tivani/MonthGrid/MonthGridRules.h"

#include "Tivani/MonthGrid/ChineseCalendarCellPlugin.h"

#include "RoridoDizi/CalendarHelpers.h"
#include "platform/foundation/DateFormatSymbols.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

namespace orvo::app::MonthGridRules {

namespace {

Q_LOGGING_CATEGORY(monthGridLog, "orvo.monthgrid")

using platform::Calendar;
using platform::CalendarComponent;
using platform::Date;

// Bounds the fetch as well as the setting: fetchWindow reaches far enough for this many rows, so
// clampedWeekCount must not let more through.
constexpr int maximumWeekCount = 10;
constexpr double minimumScaling = 1.0;
constexpr double maximumScaling = 1.6;

// Whether the subset's placement was made in the cells' calendar, so its days are theirs.
bool sharesDays(const EventSubset& subset, const Cells& cells) {
    // The first cell speaks for the grid, because baseCells gives one calendar to all its cells.
    return !cells.empty() && subset.index->calendar() == cells.front().calendar;
}

// The slow path for days the placement does not hold: the plain day test, event by event.
std::vector<Position> eventsOnDayByTest(const EventSubset& subset, const Calendar& calendar,
                                        Date day) {
    std::vector<Position> found;
    const FetchedEvents& events = subset.index->fetched();
    for (const Position position : subset.positions) {
        if (core::isDay(calendar, day, events.start(position), events.end(position), true))
            found.push_back(position);
    }
    return found;
}

// Asks the index for the day when `indexed` says its days match the calendar, and tests the subset
// event by event when they don't or when the placement lacks the day. Passing true for a different
// calendar would use the wrong day boundaries.
std::vector<Position> eventsOnDay(const EventSubset& subset, const Calendar& calendar, Date day,
                                  bool indexed) {
    const auto indexedDay = indexed ? subset.index->day(day) : std::nullopt;
    if (!indexedDay)
        return eventsOnDayByTest(subset, calendar, day);
    std::vector<Position> found;
    // The index lists the day's events of the whole fetch, so those outside the subset are dropped
    // by a flag lookup.
    for (const Position position : subset.index->eventsOn(*indexedDay)) {
        if (subset.contains[position])
            found.push_back(position);
    }
    return found;
}

// Events of the subset that start on one of the `futureDays` days after `day`.
std::vector<Position> eventsStartingAfter(const EventSubset& subset, const Calendar& calendar,
                                          Date day, int futureDays, bool indexed) {
    // The range is half open, from the day after `day` up to but excluding `end`. With day 10 and
    // futureDays 3 it runs from day 11 up to day 14.
    const auto first = calendar.dateByAdding(CalendarComponent::day, 1, day);
    const auto end =
        first ? calendar.dateByAdding(CalendarComponent::day, futureDays, *first) : std::nullopt;
    if (!first || !end) {
        qCWarning(monthGridLog).noquote()
            << "🔥 Could not compute the days after" << day.debugDescription();
        return {};
    }
    const auto firstDay = indexed ? subset.index->day(*first) : std::nullopt;
    // `end` already belongs to the day after the range, so one second is taken off to reach the
    // last day inside it: day 13 in that example.
    const auto lastDay = indexed ? subset.index->day(end->addingSeconds(-1)) : std::nullopt;
    std::vector<Position> found;
    const FetchedEvents& events = subset.index->fetched();
    for (const Position position : subset.positions) {
        if (firstDay && lastDay) {
            const auto start = subset.index->startDay(position);
            if (start >= static_cast<std::int64_t>(*firstDay) &&
                start <= static_cast<std::int64_t>(*lastDay))
                found.push_back(position);
        } else if (core::isDay(calendar, events.start(position), *first, *end, true)) {
            found.push_back(position);
        }
    }
    return found;
}

std::vector<core::EventModel> modelsAt(const EventSubset& subset,
                                       const std::vector<Position>& positions) {
    std::vector<core::EventModel> models;
    models.reserve(positions.size());
    for (const Position position : positions)
        models.push_back(subset.index->fetched().event(position));
    return models;
}

// Runs `keep` once per event and records the outcome twice: as an ascending list for walking and
// as a flag per position for lookup. The two must agree, since eventsOnDay uses one or the other
// depending on its path.
EventSubset subsetWhere(const std::shared_ptr<const GridEventIndex>& index, auto&& keep) {
    const FetchedEvents& events = index->fetched();
    EventSubset subset{index, {}, std::vector<char>(events.size(), 0)};
    for (Position position = 0; position < events.size(); ++position) {
        if (keep(position, events.sharedPart(position))) {
            subset.positions.push_back(position);
            subset.contains[position] = 1;
        }
    }
    return subset;
}

bool isSameDay(const Calendar& calendar, Date a, Date b) {
    return calendar.isDateInSameDay(a, b);
}

} // namespace

std::vector<WeekDay> weekDays(const Calendar& calendar, const QList<int>& highlighted) {
    const QStringList symbols = platform::DateFormatSymbols::weekdaySymbols(
        calendar, platform::SymbolWidth::narrow, platform::SymbolContext::format);
    std::vector<WeekDay> days;
    for (int position = 0; position < 7; ++position) {
        // firstWeekday counts from 1 for Sunday, `index` from 0. With Monday first (2), position 0
        // gives 1 and position 6 gives 7 % 7 = 0, Sunday.
        const int index = (calendar.firstWeekday() + position - 1) % 7;
        days.push_back({symbols.value(index), highlighted.contains(index), index});
    }
    return days;
}

std::optional<Date> gridStart(int weekCount, const platform::DateInterval& month, Date selected,
                              const Calendar& calendar) {
    const int weekday = calendar.component(CalendarComponent::weekday, month.start);
    // A positive difference would start the grid after the month does, so a week is taken off.
    // With Monday first (2), a month starting on Wednesday (4) gives -2, and one starting on
    // Sunday (1) gives 1 - 7 = -6.
    const int difference = calendar.firstWeekday() - weekday;
    const int offset = difference <= 0 ? difference : difference - 7;
    const auto monthStart = calendar.dateByAdding(CalendarComponent::day, offset, month.start);
    if (!monthStart) {
        qCWarning(monthGridLog).noquote()
            << "🔥 Could not compute the grid start of" << month.start.debugDescription();
        return std::nullopt;
    }
    if (weekCount <= 0)
        return monthStart;
    // Too few rows for the month: rows move down a week at a time so that the selected day
    // stays in the last one, else the list would speak of a day the grid does not show.
    const auto dayInGrid = calendar.dateComponents(
        {CalendarComponent::day}, calendar.startOfDay(*monthStart), calendar.startOfDay(selected));
    // Both dates were cut to the start of their day, so the time of day cannot change the count.
    // With 4 rows and a selected day 30 days in, its row is 30 / 7 = 4, the last row is 3, and the
    // grid moves down one week. A selected day before the grid moves nothing.
    const int daysIn = dayInGrid.day.value_or(0);
    const int rowsDown = daysIn / 7 - (weekCount - 1);
    if (rowsDown <= 0)
        return monthStart;
    return calendar.dateByAdding(CalendarComponent::day, rowsDown * 7, *monthStart);
}

Cells baseCells(int weekCount, Date firstDay, const platform::DateInterval& month,
                const Calendar& calendar, EventDotsStyle dotsStyle) {
    Cells cells;
    // A negative count is raised to 0 first, as the cast would turn it into a huge size; the loop
    // then adds no cells.
    cells.reserve(static_cast<std::size_t>(std::max(weekCount, 0) * 7));
    // Days are added through the calendar, not as 24-hour steps, so a clock change does not shift
    // later cells. A day that cannot be computed is skipped, which leaves fewer than weekCount × 7
    // cells.
    for (int k = 0; k < weekCount * 7; ++k) {
        const auto date = calendar.dateByAdding(CalendarComponent::day, k, firstDay);
        if (!date) {
            qCWarning(monthGridLog).noquote()
                << "🔥 Could not compute day" << k << "after" << firstDay.debugDescription();
            continue;
        }
        CalendarCellViewModel cell;
        cell.date = *date;
        cell.inMonth = month.contains(*date);
        cell.dotsStyle = dotsStyle;
        cell.calendar = calendar;
        cells.push_back(std::move(cell));
    }
    return cells;
}

std::optional<std::vector<int>> weekNumbers(bool show, const Cells& cells,
                                            const Calendar& calendar) {
    if (!show)
        return std::nullopt;
    std::vector<int> numbers;
    // A row is numbered by its first day; the division drops an incomplete last row.
    for (std::size_t row = 0; row < cells.size() / 7; ++row)
        numbers.push_back(calendar.component(CalendarComponent::weekOfYear, cells[row * 7].date));
    return numbers;
}

std::optional<platform::DateInterval> fetchWindow(Date date, const Calendar& calendar) {
    const auto year = calendar.dateInterval(CalendarComponent::year, date);
    if (!year)
        return std::nullopt;
    const auto start = calendar.dateByAdding(CalendarComponent::day, -7, year->start);
    const auto monthAfter = calendar.dateByAdding(CalendarComponent::month, 1, year->end);
    // The year's last month at the most rows the grid has runs on past the month after it;
    // every day the grid can show is fetched.
    const auto lastMonth = calendar.dateByAdding(CalendarComponent::month, -1, year->end);
    // Counting from the first of the last month is enough, as its unshifted grid starts on or
    // before that day. In a Gregorian year December 1 plus 70 days is February 9, later than
    // monthAfter at February 1, so the maximum picks it.
    const auto lastGridDay =
        lastMonth ? calendar.dateByAdding(CalendarComponent::day, 7 * maximumWeekCount, *lastMonth)
                  : std::nullopt;
    const auto end = monthAfter && lastGridDay ? std::optional(std::max(*monthAfter, *lastGridDay))
                                               : std::nullopt;
    if (!start || !end) {
        qCWarning(monthGridLog).noquote()
            << "🔥 Could not compute the fetch window of" << date.debugDescription();
        return std::nullopt;
    }
    return platform::DateInterval{*start, *end};
}

std::optional<EventSubset> visibleEvents(const std::shared_ptr<const GridEventIndex>& index,
                                         bool showDeclined, bool showAllDay,
                                         const EventSearch& search) {
    // A missing index gives nullopt, which differs from an empty subset: placeEvents leaves the
    // cells untouched for the first and assigns empty lists for the second.
    if (!index)
        return std::nullopt;
    const FetchedEvents& events = index->fetched();
    // Only fields the occurrences of a series share are tested: their times are not.
    return subsetWhere(index, [&](Position position, const core::EventModel& sharedPart) {
        if (!showDeclined && sharedPart.type.eventStatus() == core::EventStatus::declined)
            return false;
        if (!showAllDay && sharedPart.isAllDay)
            return false;
        return search.isBlank() || search.matches(events.searchKeys(position));
    });
}

std::optional<EventSubset> holidayEvents(const std::shared_ptr<const GridEventIndex>& index,
                                         const QStringList& holidayCalendars) {
    if (!index)
        return std::nullopt;
    return subsetWhere(index, [&](Position, const core::EventModel& sharedPart) {
        return sharedPart.isAllDay && holidayCalendars.contains(sharedPart.calendar.id);
    });
}

std::vector<Position> eventsOnDay(const EventSubset& subset, const CalendarCellViewModel& cell) {
    return eventsOnDay(subset, cell.calendar, cell.date, subset.index->calendar() == cell.calendar);
}

Cells markHolidays(Cells cells, const std::optional<EventSubset>& holidays) {
    if (!holidays)
        return cells;
    const bool indexed = sharesDays(*holidays, cells);
    for (auto& cell : cells)
        cell.isHoliday = !eventsOnDay(*holidays, cell.calendar, cell.date, indexed).empty();
    return cells;
}

Cells decorateLunar(Cells cells, const std::optional<EventSubset>& holidays, bool showLunar) {
    if (!showLunar)
        return cells;
    const bool indexed = holidays && sharesDays(*holidays, cells);
    for (auto& cell : cells) {
        QStringList titles;
        if (holidays) {
            for (const Position position :
                 eventsOnDay(*holidays, cell.calendar, cell.date, indexed))
                titles.append(holidays->index->fetched().sharedPart(position).title);
        }
        // The plugin is set even without holidays, with an empty title list.
        cell.plugin =
            ChineseCalendarCellPlugin(cell.date, titles, cell.calendar).eraseToAnyPlugin();
    }
    return cells;
}

Cells markToday(Cells cells, Date today) {
    for (auto& cell : cells)
        cell.isToday = isSameDay(cell.calendar, cell.date, today);
    return cells;
}

Cells placeEvents(Cells cells, const std::optional<EventSubset>& visible, int futureDays) {
    if (!visible)
        return cells;
    const bool indexed = sharesDays(*visible, cells);
    for (auto& cell : cells) {
        std::vector<Position> positions = eventsOnDay(*visible, cell.calendar, cell.date, indexed);
        if (cell.isToday && futureDays > 0) {
            const auto later =
                eventsStartingAfter(*visible, cell.calendar, cell.date, futureDays, indexed);
            std::vector<Position> merged;
            // set_union needs both lists in ascending position order. The result keeps that order
            // and holds an event found in both once.
            std::set_union(positions.begin(), positions.end(), later.begin(), later.end(),
                           std::back_inserter(merged));
            positions = std::move(merged);
        }
        cell.events = modelsAt(*visible, positions);
    }
    return cells;
}

Cells markSelected(Cells cells, Date selected) {
    for (auto& cell : cells)
        cell.isSelected = isSameDay(cell.calendar, cell.date, selected);
    return cells;
}

Cells markHovered(Cells cells, const std::optional<Date>& hovered, Qt::KeyboardModifiers modifiers,
                  bool hoverNeedsAlt) {
    // Without a hovered day, or with Alt required but not held, the flag is cleared in the whole
    // grid and dayList falls back to the selected cell.
    const bool previewing = hovered && (modifiers.testFlag(Qt::AltModifier) || !hoverNeedsAlt);
    for (auto& cell : cells)
        cell.isHovered = previewing && isSameDay(cell.calendar, cell.date, *hovered);
    return cells;
}

std::vector<core::EventModel> pendingInvitations(const std::optional<EventSubset>& all, Date now,
                                                 const Calendar& calendar) {
    std::vector<core::EventModel> invitations;
    if (!all)
        return invitations;
    const FetchedEvents& events = all->index->fetched();
    for (const Position position : all->positions) {
        // The start is compared by day, so an invitation for 9:00 today still counts at 17:00.
        if (events.sharedPart(position).type.eventStatus() == core::EventStatus::pending &&
            !core::isDateLessThan(calendar, events.start(position), now, CalendarComponent::day))
            invitations.push_back(events.event(position));
    }
    return invitations;
}

std::vector<core::EventModel> nearest(std::vector<core::EventModel> events, Date now,
                                      std::size_t limit) {
    if (events.size() > limit) {
        // Past and future count alike. With limit 2 and starts 1 hour ago, in 3 hours and in 2
        // hours, the distances 1, 3 and 2 keep the first and the last. Equal distances keep their
        // input order.
        std::stable_sort(events.begin(), events.end(), [now](const auto& a, const auto& b) {
            return std::abs(a.start.secondsSince(now)) < std::abs(b.start.secondsSince(now));
        });
        events.resize(limit);
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const auto& a, const auto& b) { return a.start < b.start; });
    return events;
}

std::vector<core::EventModel> nearest(const EventSubset& subset, Date now, std::size_t limit) {
    const FetchedEvents& events = subset.index->fetched();
    std::vector<Position> kept = subset.positions;
    if (kept.size() > limit) {
        const auto distance = [&](Position position) {
            return std::abs(events.start(position).secondsSince(now));
        };
        std::stable_sort(kept.begin(), kept.end(),
                         [&](Position a, Position b) { return distance(a) < distance(b); });
        kept.resize(limit);
    }
    std::vector<core::EventModel> models;
    for (const Position position : kept)
        models.push_back(events.event(position));
    // At most `limit` events are left, so this call skips its cut and just sorts by start.
    return nearest(std::move(models), now, limit);
}

std::optional<DateEvents> dayList(const Cells& cells) {
    auto shown =
        std::find_if(cells.begin(), cells.end(), [](const auto& c) { return c.isHovered; });
    if (shown == cells.end())
        shown =
            std::find_if(cells.begin(), cells.end(), [](const auto& c) { return c.isSelected; });
    if (shown == cells.end())
        return std::nullopt;
    if (!shown->isToday)
        return DateEvents{shown->date, shown->events.list()};
    DateEvents list{shown->date, {}};
    // Cells are walked in grid order, so reminders of earlier days keep that order, ahead of
    // today's own events appended below. Days before the first cell contribute nothing.
    for (const auto& cell : cells) {
        if (!core::isDateLessThan(cell.calendar, cell.date, shown->date, CalendarComponent::day))
            continue;
        for (const auto& event : cell.events) {
            if (event.type.reminderCompleted() == false)
                list.events.push_back(event);
        }
    }
    list.events.insert(list.events.end(), shown->events.begin(), shown->events.end());
    return list;
}

// The added term grows from 0 at scaling 1 to 6 at 1.6, where a plain cell measures 1.6 × 25 + 6 =
// 46 on a side and a lunar one 54 × 66.8.
QSizeF cellSize(double scaling, bool showLunar) {
    const QSizeF base = showLunar ? QSizeF(30, 38) : QSizeF(25, 25);
    return {scaling * base.width() + (scaling - 1) * 10,
            scaling * base.height() + (scaling - 1) * 10};
}

int clampedWeekCount(int weekCount) {
    return std::clamp(weekCount, 0, maximumWeekCount);
}

double clampedScaling(double scaling) {
    // std::clamp would hand NaN back unchanged, so it is caught first. Infinity also ends at the
    // minimum, not the maximum.
    if (!std::isfinite(scaling))
        return minimumScaling;
    return std::clamp(scaling, minimumScaling, maximumScaling);
}

} // namespace orvo::app::MonthGridRules
