/*
 * Puts a store alarm's date into words and supplies the fixed texts of its buttons. `body` takes
 * the calendar of the moment, lets `when` choose the wording and appends the calendar's title.
 * `when` uses a relative word for yesterday, today and tomorrow and a formatted date for other
 * days, adding the time unless the item lasts all day.
 */
#include "Tivani/Services/StoreAlarmWording.h"

#include "Tivani/Strings/Strings.h"

#include "platform/foundation/CalendarDays.h"
#include "platform/foundation/DateFormatter.h"

#include <optional>

namespace orvo::app {
namespace {

using platform::Date;
namespace S = Strings::StoreAlarms;

// -1 yesterday, 0 today, 1 tomorrow; none for any other day.
std::optional<int> nearDay(Date date, Date now, const platform::Calendar& calendar) {
    // Counts calendar days, not spans of 24 hours: at 23:50, an item due at 00:10 gives 1 and
    // reads as tomorrow, although it is 20 minutes away.
    const int offset = platform::calendarDaysBetween(now, date, calendar);
    return offset >= -1 && offset <= 1 ? std::optional(offset) : std::nullopt;
}

QString format(Date date, const platform::Calendar& calendar, platform::DateStyle dateStyle,
               platform::DateStyle timeStyle) {
    platform::DateFormatter formatter(calendar);
    formatter.setDateStyle(dateStyle);
    formatter.setTimeStyle(timeStyle);
    return formatter.string(date);
}

} // namespace

QString StoreAlarmWording::when(const platform::storealarms::StoreAlarm& alarm, Date now,
                                const platform::Calendar& calendar) {
    const std::optional<int> day = nearDay(alarm.itemDate, now, calendar);
    if (alarm.isAllDay) {
        if (!day)
            return format(alarm.itemDate, calendar, platform::DateStyle::medium,
                          platform::DateStyle::none);
        return *day < 0 ? S::yesterday() : *day == 0 ? S::today() : S::tomorrow();
    }
    // A distant day takes date and time from one formatter pass; a near day needs the time alone,
    // to set into the table's phrase.
    if (!day)
        return format(alarm.itemDate, calendar, platform::DateStyle::medium,
                      platform::DateStyle::short_);
    const QString time =
        format(alarm.itemDate, calendar, platform::DateStyle::none, platform::DateStyle::short_);
    return *day < 0 ? S::yesterdayAt(time) : *day == 0 ? S::todayAt(time) : S::tomorrowAt(time);
}

QString StoreAlarmWording::body(const platform::storealarms::StoreAlarm& alarm, Date now) const {
    // The string table's locale replaces the calendar's own, so that formatted dates and the words
    // around them agree.
    const QString words = when(alarm, now, calendar_().withLocale(StringTable::locale()));
    if (alarm.calendarTitle.isEmpty())
        return words;
    return words + QStringLiteral(" · ") + alarm.calendarTitle;
}

QString StoreAlarmWording::collapsedTitle(int count) const {
    return S::many(count);
}

QString StoreAlarmWording::openAction() const {
    return S::open();
}

QString StoreAlarmWording::markAsDoneAction() const {
    return S::markAsDone();
}

QString StoreAlarmWording::remindLaterAction() const {
    return S::remindIn15Minutes();
}

} // namespace orvo::app
