/*
 * Turns Graph's wall-clock texts into instants and instants back into texts. Parsing reads and
 * range-checks the fields first, then uses plain day arithmetic for UTC times from 1900 on and a
 * Gregorian calendar in the record's zone for the rest; the fraction of a second is added last.
 * Formatting goes the other way through the same calendar setup, in whole seconds. Zone names are
 * tried as database identifiers before they are tried as Windows names.
 */
#include "RoridoDizi/Microsoft/Graph/GraphDate.h"

#include "platform/foundation/Calendar.h"
#include "platform/foundation/CivilDays.h"
#include "platform/foundation/IcuText.h"

#include <unicode/timezone.h>

#include <cmath>

namespace orvo::core {

using platform::Calendar;
using platform::CalendarComponent;
using platform::Date;
using platform::DateComponents;
using platform::TimeZone;

namespace {

// Reads "yyyy-MM-ddTHH:mm:ss[.f…]" field by field: fixed-width ASCII digits, exact
// separators, nothing else. A hand-written reader keeps ICU formatters out of the hot path
// of every event read.
class DateTimeReader {
public:
    explicit DateTimeReader(QStringView text) : text_(text) {}

    // A failed read leaves the position unchanged. Callers ask for nine digits at most, so the
    // largest value, 999,999,999, still fits an int.
    std::optional<int> digits(qsizetype count) {
        if (position_ + count > text_.size())
            return std::nullopt;
        int value = 0;
        for (qsizetype index = 0; index < count; ++index) {
            const QChar character = text_[position_ + index];
            if (character < u'0' || character > u'9')
                return std::nullopt;
            value = value * 10 + (character.unicode() - u'0');
        }
        position_ += count;
        return value;
    }

    bool literal(char16_t expected) {
        if (position_ >= text_.size() || text_[position_] != expected)
            return false;
        ++position_;
        return true;
    }

    // Up to nine digits after a point, as a fraction of a second; 0 when there is no point.
    std::optional<double> fraction() {
        if (position_ == text_.size())
            return 0.0;
        // Anything but a point after the seconds, such as a trailing "Z", makes the whole text
        // unreadable.
        if (!literal(u'.'))
            return std::nullopt;
        const qsizetype count = text_.size() - position_;
        if (count < 1 || count > 9)
            return std::nullopt;
        const auto value = digits(count);
        if (!value)
            return std::nullopt;
        // The divisor follows the number of digits read: ".2500000" gives 2,500,000 / 10^7 = 0.25.
        return *value / std::pow(10.0, static_cast<double>(count));
    }

private:
    QStringView text_;
    qsizetype position_ = 0;
};

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must already be known to be 1 to 12, since it indexes the table. February has 29 days
// in 2000 and 2024, but 28 in 1900.
int daysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

struct WallClock {
    DateComponents fields;
    double fraction = 0;
};

std::optional<WallClock> readWallClock(QStringView text) {
    DateTimeReader reader(text);
    const auto year = reader.digits(4);
    if (!year || !reader.literal(u'-'))
        return std::nullopt;
    const auto month = reader.digits(2);
    if (!month || !reader.literal(u'-'))
        return std::nullopt;
    const auto day = reader.digits(2);
    if (!day || !reader.literal(u'T'))
        return std::nullopt;
    const auto hour = reader.digits(2);
    if (!hour || !reader.literal(u':'))
        return std::nullopt;
    const auto minute = reader.digits(2);
    if (!minute || !reader.literal(u':'))
        return std::nullopt;
    const auto second = reader.digits(2);
    // A missing second also leaves the fraction empty, so the one test below covers both.
    const auto fraction = second ? reader.fraction() : std::nullopt;
    if (!fraction)
        return std::nullopt;
    // The month's range is tested before daysInMonth uses it as an index, so this order must stay.
    // "2023-02-29" is refused here, and so is a leap second written as 60.
    if (*month < 1 || *month > 12 || *day < 1 || *day > daysInMonth(*year, *month) || *hour > 23 ||
        *minute > 59 || *second > 59)
        return std::nullopt;
    WallClock clock;
    clock.fields.year = *year;
    clock.fields.month = *month;
    clock.fields.day = *day;
    clock.fields.hour = *hour;
    clock.fields.minute = *minute;
    clock.fields.second = *second;
    clock.fraction = *fraction;
    return clock;
}

// Graph is asked for its times in UTC, so nearly every event comes with "UTC", whose wall
// clock is the instant itself: plain day arithmetic gives what the calendar would, without
// an ICU calendar per read. Earlier years stay with the calendar, whose Gregorian rules
// begin only in 1582.
std::optional<Date> utcInstant(const WallClock& clock) {
    constexpr int firstPlainYear = 1900;
    const DateComponents& fields = clock.fields;
    if (*fields.year < firstPlainYear)
        return std::nullopt;
    const std::int64_t days = platform::daysFromCivil(
        *fields.year, static_cast<unsigned>(*fields.month), static_cast<unsigned>(*fields.day));
    // 1970-01-02T03:04:05 gives 1 * 86,400 + 3 * 3,600 + 4 * 60 + 5 = 97,445. The 64-bit day count
    // keeps the product from overflowing for dates after early 2038.
    const std::int64_t seconds =
        days * 86'400 + *fields.hour * 3'600 + *fields.minute * 60 + *fields.second;
    return Date::fromSecondsSince1970(static_cast<double>(seconds));
}

// Calendar and locale are fixed, so the user's own regional settings cannot change the year or
// month numbers exchanged with Graph.
Calendar gregorianIn(const TimeZone& zone) {
    return Calendar(Calendar::Identifier::gregorian, platform::Locale::posix(), zone);
}

QString wallClockText(Date date, const TimeZone& zone) {
    // Whole seconds, rounded down also before 1970, so the text never runs ahead of the
    // instant.
    const Date whole = Date::fromSecondsSince1970(std::floor(date.secondsSince1970()));
    const DateComponents fields = gregorianIn(zone).components(
        {CalendarComponent::year, CalendarComponent::month, CalendarComponent::day,
         CalendarComponent::hour, CalendarComponent::minute, CalendarComponent::second},
        whole);
    // Zero padding keeps every field at its fixed width. Half a second before 1970 is floored to
    // -1 and reads "1969-12-31T23:59:59" in UTC.
    return QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d", fields.year.value_or(0),
                             fields.month.value_or(1), fields.day.value_or(1),
                             fields.hour.value_or(0), fields.minute.value_or(0),
                             fields.second.value_or(0));
}

} // namespace

std::optional<TimeZone> GraphDate::timeZone(const QString& name) {
    if (auto zone = TimeZone::fromIdentifier(name))
        return zone;
    if (name.isEmpty())
        return std::nullopt;
    icu::UnicodeString identifier;
    UErrorCode status = U_ZERO_ERROR;
    // With no region given, ICU picks the default zone of the Windows name: "Pacific Standard
    // Time" becomes "America/Los_Angeles".
    icu::TimeZone::getIDForWindowsID(platform::toIcu(name), nullptr, identifier, status);
    // ICU reports a name without a mapping as an empty identifier rather than an error, so both
    // are tested.
    if (U_FAILURE(status) || identifier.isEmpty())
        return std::nullopt;
    return TimeZone::fromIdentifier(platform::fromIcu(identifier));
}

std::optional<Date> GraphDate::parse(const GraphDateTimeZone& value) {
    const auto clock = readWallClock(value.dateTime);
    if (!clock)
        return std::nullopt;
    // Only the exact text "UTC" takes the short path. Years before 1900 get no instant from it and
    // fall through to the calendar below.
    if (value.timeZone == u"UTC") {
        if (const auto instant = utcInstant(*clock))
            return instant->addingSeconds(clock->fraction);
    }
    const TimeZone zone = timeZone(value.timeZone).value_or(TimeZone::utc());
    const auto whole = gregorianIn(zone).date(clock->fields);
    if (!whole)
        return std::nullopt;
    // The calendar was given whole seconds only, so the fraction is added to the finished instant.
    return whole->addingSeconds(clock->fraction);
}

QString GraphDate::format(Date date, const TimeZone& zone) {
    return wallClockText(date, zone);
}

QString GraphDate::iso8601(Date date) {
    // The "Z" is true only because the text was made in UTC just before.
    return wallClockText(date, TimeZone::utc()) + u'Z';
}

} // namespace orvo::core
