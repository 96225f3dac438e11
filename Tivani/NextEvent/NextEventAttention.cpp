/*
 * Turns the next event and the current moment into what draws attention to it: a countdown
 * sentence, a background colour, a shortened title and the decision to chime. The
 * NextEventAttention functions work from their arguments alone, while ChimeTracker remembers in
 * chimed_ what has already sounded. The background's flashing comes from the parity of the seconds
 * left, so it blinks only if the caller asks again about every second. Pending events get neither
 * a background nor a chime.
 */
#include "Tivani/NextEvent/NextEventAttention.h"

#include "Tivani/Strings/Strings.h"

#include "platform/foundation/CalendarDays.h"
#include "platform/foundation/GraphemeClusters.h"

#include <cstdlib>

namespace orvo::app {

namespace {

using platform::CalendarComponent;

bool isPendingEvent(const core::EventModel& event) {
    return event.type.eventStatus() == core::EventStatus::pending;
}

// An event in progress counts down to its end. A reminder keeps its start as the target, so once
// due it tells how long ago that was.
bool countsToEnd(const NextEvent& next, NextEventType type) {
    return next.isInProgress && type != NextEventType::reminder;
}

} // namespace

platform::DateComponentsFormatter
NextEventAttention::makeCountdownFormatter(const platform::Calendar& calendar) {
    // The units are words of the sentence they go into ("in %@"), so they take its language.
    platform::DateComponentsFormatter formatter(calendar.withLocale(StringTable::locale()));
    formatter.setUnitsStyle(platform::DateComponentsFormatter::UnitsStyle::abbreviated);
    formatter.setMaximumUnitCount(2);
    return formatter;
}

QString NextEventAttention::countdown(const NextEvent& next, NextEventType type, platform::Date now,
                                      const platform::Calendar& calendar,
                                      platform::DateComponentsFormatter& formatter) {
    platform::Date target = countsToEnd(next, type) ? next.event.end : next.event.start;
    // Hours are not asked for, so they fold into the minutes: 2 h 10 min arrives as 130 minutes. A
    // target in the past gives negative parts.
    const auto parts = calendar.dateComponents(
        {CalendarComponent::day, CalendarComponent::minute, CalendarComponent::second}, now,
        target);
    const int days = parts.day.value_or(0);
    const int minutes = parts.minute.value_or(0);
    const int seconds = parts.second.value_or(0);
    platform::CalendarComponents units{CalendarComponent::hour, CalendarComponent::minute};
    // At 30 seconds or less the count is in seconds; 45 seconds ahead is raised by a minute and
    // reads "1m". Past times have negative seconds, so 45 seconds ago stays in seconds and 4 min
    // 10 s ago is not rounded up.
    if (std::abs(days) > 0) {
        units = {CalendarComponent::day};
    } else if (minutes == 0 && seconds <= 30) {
        units = {CalendarComponent::second};
    } else if (seconds >= 1) {
        // A partly gone minute counts as a whole one: 4 min 10 s reads "5m".
        target = target.addingSeconds(60);
    }
    // Set on every call, so units left in the caller's formatter by an earlier countdown do not
    // matter.
    formatter.setAllowedUnits(units);
    const bool past = next.isInProgress && !countsToEnd(next, type);
    std::optional<QString> span;
    if (std::abs(days) > 0) {
        // Days alone are counted on the calendar, not in 24-hour spans: a reminder of
        // Wednesday 10:00 seen on Friday 06:00 is two days ago, though 44 hours lie between.
        platform::DateComponents amount;
        amount.day = std::abs(platform::calendarDaysBetween(now, target, calendar));
        span = formatter.string(amount);
    } else {
        // The earlier moment goes first in either case, which keeps the span positive; the
        // sentence chosen below gives the direction.
        span = past ? formatter.string(target, now) : formatter.string(now, target);
    }
    const QString text = span.value_or(QString());
    if (countsToEnd(next, type))
        return Strings::Formatter::Date::Relative::left(text);
    if (past)
        return Strings::Formatter::Date::Relative::ago(text);
    return Strings::Formatter::Date::Relative::in(text);
}

core::CalendarColor NextEventAttention::withAlpha(const core::CalendarColor& color, double alpha) {
    const auto srgb = color.resolved(core::CalendarColor::Appearance::light);
    return core::CalendarColor::srgb(srgb.red, srgb.green, srgb.blue, alpha);
}

core::CalendarColor NextEventAttention::background(const std::optional<NextEvent>& next,
                                                   platform::Date now,
                                                   const platform::Calendar& calendar,
                                                   FlashSettings settings) {
    const auto clear = core::CalendarColor::clear;
    const auto red = core::CalendarColor::systemRed;
    if (!next || isPendingEvent(next->event))
        return clear;
    if (next->isInProgress)
        return withAlpha(next->event.calendar.colorValue, 0.3);
    if (!settings.flashing)
        return clear;
    const auto parts = calendar.dateComponents(
        {CalendarComponent::minute, CalendarComponent::second}, now, next->event.start);
    if (!parts.minute || !parts.second)
        return clear;
    const int minutes = *parts.minute;
    const int seconds = *parts.second;
    // In the last half minute the even seconds are red: 30, 28 and so on down to 0.
    if (minutes == 0 && seconds < 31)
        return seconds % 2 == 0 ? red : clear;
    // Five short flashes open each of the last minutes: red at 5:59, 5:57, 5:55, 5:53 and 5:51,
    // then clear until 4:59, and so on down to 0:51.
    if (minutes < 6 && settings.attentionAt5min)
        return seconds % 2 == 1 && seconds >= 51 ? red : clear;
    return clear;
}

QString NextEventAttention::cutTitle(const QString& title, int limit) {
    // The limit counts grapheme clusters, so an emoji or accented letter is not split. "Weekly
    // sync" with limit 7 is cut to "Weekly ", trimmed and returned as "Weekly."; a limit of zero
    // or less gives an empty string.
    const int allowed = std::max(limit, 0);
    const auto boundaries = platform::graphemeClusterBoundaries(title);
    const auto clusters = qsizetype(boundaries.size()) - 1;
    if (clusters <= allowed)
        return title;
    const QString cut = title.left(boundaries[std::size_t(allowed)]).trimmed();
    return cut.isEmpty() ? QString() : cut + QLatin1Char('.');
}

bool ChimeTracker::tick(const std::optional<NextEvent>& next, platform::Date now,
                        const platform::Calendar& calendar, Settings settings) {
    if (!settings.sound || !next || next->isInProgress || isPendingEvent(next->event))
        return false;
    const auto parts = calendar.dateComponents(
        {CalendarComponent::minute, CalendarComponent::second}, now, next->event.start);
    if (!parts.minute || !parts.second)
        return false;
    const int remaining = *parts.minute * 60 + *parts.second;
    // The start time is part of the key, so an event moved to another time can chime again.
    const QString occurrence = next->event.externalId + QLatin1Char('@') +
                               QString::number(next->event.start.secondsSince1970(), 'f', 3);
    for (const int threshold : {300, 30}) {
        // The setting governs the five-minute chime alone; the one at 30 seconds depends on sound.
        if (threshold == 300 && !settings.attentionAt5min)
            continue;
        const QString key = occurrence + QLatin1Char('#') + QString::number(threshold);
        // The chime is due from the threshold down to, but not including, lateness seconds below
        // it. At 301 seconds left it is too early, at 300 it sounds, and a tick that comes too
        // late skips it. The stored key keeps further ticks inside that span silent.
        if (remaining <= threshold && remaining > threshold - lateness && !chimed_.contains(key)) {
            chimed_.insert(key);
            return true;
        }
    }
    return false;
}

} // namespace orvo::app
