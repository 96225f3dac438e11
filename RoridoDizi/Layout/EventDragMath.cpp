#include "RoridoDizi/Layout/EventDragMath.h"

#include <algorithm>
#include <cmath>

namespace orvo::core {

using platform::Calendar;
using platform::CalendarComponent;
using platform::Date;

namespace {

// The length of the date's day in elapsed minutes: 1440, or 1380 and 1500 when the clocks
// change that day.
std::int64_t dayLengthMinutes(const Calendar& calendar, Date day) {
    const auto interval = calendar.dateInterval(CalendarComponent::day, day);
    if (!interval)
        return EventDragMath::minutesPerDay;
    return static_cast<std::int64_t>(std::llround(interval->duration() / 60.0));
}

std::optional<Date> addingMinutes(const Calendar& calendar, Date date, std::int64_t minutes) {
    return calendar.dateByAdding(CalendarComponent::minute, static_cast<int>(minutes), date);
}

// The same clock time on another day. A time that the target day skips moves to the first
// valid time after it.
std::optional<Date> sameClockTime(const Calendar& calendar, Date time, Date targetDay) {
    const auto clock = calendar.components({CalendarComponent::hour, CalendarComponent::minute}, time);
    return calendar.dateBySettingTime(*clock.hour, *clock.minute, 0, targetDay);
}

// A drag that is not a number (an hour of no height, a translation without end) is refused:
// the event stays where it was.
bool isFinite(Date start, Date end, double minuteDelta) {
    return std::isfinite(start.secondsSince1970()) && std::isfinite(end.secondsSince1970()) &&
           std::isfinite(minuteDelta);
}

} // namespace

std::int64_t EventDragMath::snap(double minutes) {
    // Far beyond any day, and small enough that the cast and the product stay in range; the
    // callers clamp to the day anyway. A value that is not a number snaps to nothing.
    constexpr double limit = 1e15;
    if (std::isnan(minutes))
        return 0;
    const double steps = std::round(std::clamp(minutes, -limit, limit) / static_cast<double>(snapMinutes));
    return static_cast<std::int64_t>(steps) * snapMinutes;
}

double EventDragMath::minuteDelta(double translationY, double hourHeight) {
    return hourHeight > 0 ? translationY / hourHeight * 60.0 : 0.0;
}

std::int64_t EventDragMath::dayDelta(double translationX, double columnWidth, std::int64_t columnIndex,
                                     std::int64_t dayCount) {
    if (!(columnWidth > 0) || dayCount < 2)
        return 0;
    const double raw = std::round(translationX / columnWidth);
    if (std::isnan(raw))
        return 0;
    const double lowest = static_cast<double>(-columnIndex);
    const double highest = static_cast<double>(dayCount - columnIndex - 1);
    return static_cast<std::int64_t>(std::clamp(raw, lowest, std::max(lowest, highest)));
}

std::pair<Date, Date> EventDragMath::move(Date start, Date end, std::int64_t dayDelta, double minuteDelta,
                                          const Calendar& calendar) {
    if (!isFinite(start, end, minuteDelta))
        return {start, end};
    const double duration = end.secondsSince(start);
    const Date sourceDay = calendar.startOfDay(start);
    const double minuteOfDay = start.secondsSince(sourceDay) / 60.0;
    const std::int64_t latestStart = dayLengthMinutes(calendar, sourceDay) - snapMinutes;
    const std::int64_t newMinute = std::clamp<std::int64_t>(snap(minuteOfDay + minuteDelta), 0, latestStart);

    const auto startOnSourceDay = addingMinutes(calendar, sourceDay, newMinute);
    if (!startOnSourceDay)
        return {start, end};
    if (dayDelta == 0)
        return {*startOnSourceDay, startOnSourceDay->addingSeconds(duration)};

    const auto targetDay = calendar.dateByAdding(CalendarComponent::day, static_cast<int>(dayDelta), sourceDay);
    const auto newStart = targetDay ? sameClockTime(calendar, *startOnSourceDay, *targetDay) : std::nullopt;
    if (!newStart)
        return {start, end};
    return {*newStart, newStart->addingSeconds(duration)};
}

Date EventDragMath::resize(Date start, Date end, double minuteDelta, const Calendar& calendar) {
    if (!isFinite(start, end, minuteDelta))
        return end;
    const Date day = calendar.startOfDay(start);
    const auto startMinute = static_cast<std::int64_t>(std::trunc(start.secondsSince(day) / 60.0));
    const double endMinutes = end.secondsSince(day) / 60.0;
    std::int64_t newEndMinute = snap(endMinutes + minuteDelta);
    newEndMinute = std::max(newEndMinute, startMinute + snapMinutes);
    newEndMinute = std::min(newEndMinute, dayLengthMinutes(calendar, day));
    return addingMinutes(calendar, day, newEndMinute).value_or(end);
}

std::pair<Date, Date> EventDragMath::result(EventDragKind kind, Date start, Date end, Translation translation,
                                            double hourHeight, double columnWidth, std::int64_t columnIndex,
                                            std::int64_t dayCount, const Calendar& calendar) {
    const double minutes = minuteDelta(translation.height, hourHeight);
    if (kind == EventDragKind::resize)
        return {start, resize(start, end, minutes, calendar)};
    return move(start, end, dayDelta(translation.width, columnWidth, columnIndex, dayCount), minutes, calendar);
}

} // namespace orvo::core
