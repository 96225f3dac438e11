/*
 * Converts between instants and the fixed 20-character UTC text, using whole numbers: a count of
 * days and the seconds within the day. Writing floors the instant, splits it into those two parts
 * and turns the day count into a civil date. Reading checks length and punctuation first, then
 * digits, then ranges, and only then joins the parts again. Both directions answer with an empty
 * optional for input they cannot represent.
 */
#include "RoridoDizi/Snapshot/InternetDateTime.h"

#include "platform/foundation/CivilDays.h"

#include <cmath>
#include <cstdint>

namespace orvo::core {
namespace {

constexpr std::int64_t secondsInADay = 86'400;

bool isLeapYear(std::int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, because month - 1 indexes the table directly.
unsigned daysInMonth(std::int64_t year, unsigned month) {
    static constexpr unsigned lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : lengths[month - 1];
}

// The digits at [from, from + count) as a number; -1 when any is not an ASCII digit.
int digitsAt(QStringView text, qsizetype from, qsizetype count) {
    int value = 0;
    for (qsizetype index = from; index < from + count; ++index) {
        const char16_t unit = text[index].unicode();
        if (unit < u'0' || unit > u'9')
            return -1;
        value = value * 10 + (unit - u'0');
    }
    return value;
}

} // namespace

std::optional<QString> InternetDateTime::text(platform::Date date) {
    const double seconds = std::floor(date.secondsSince1970());
    // Years 0000 to 9999 only: the form has four digits for the year.
    static const double earliest = static_cast<double>(platform::daysFromCivil(0, 1, 1) * secondsInADay);
    // An exclusive bound: the last instant with a text is 9999-12-31T23:59:59Z.
    static const double latest = static_cast<double>(platform::daysFromCivil(10'000, 1, 1) * secondsInADay);
    // This must come before the cast below, since converting a double that does not fit the
    // integer type is undefined.
    if (!std::isfinite(seconds) || seconds < earliest || seconds >= latest)
        return std::nullopt;
    const auto whole = static_cast<std::int64_t>(seconds);
    std::int64_t days = whole / secondsInADay;
    std::int64_t inDay = whole % secondsInADay;
    // Integer division truncates towards zero, so instants before 1970 need a step back: -1 gives
    // day 0 and second -1, which become day -1 and second 86399, 1969-12-31T23:59:59Z.
    if (inDay < 0) {
        inDay += secondsInADay;
        --days;
    }
    const platform::CivilDate civil = platform::civilFromDays(days);
    return QString::asprintf("%04lld-%02u-%02uT%02lld:%02lld:%02lldZ",
                             static_cast<long long>(civil.year), civil.month, civil.day,
                             static_cast<long long>(inDay / 3600),
                             static_cast<long long>(inDay / 60 % 60),
                             static_cast<long long>(inDay % 60));
}

std::optional<platform::Date> InternetDateTime::date(QStringView text) {
    // YYYY-MM-DDTHH:MM:SSZ
    if (text.size() != 20 || text[4] != u'-' || text[7] != u'-' || text[10] != u'T' ||
        text[13] != u':' || text[16] != u':' || text[19] != u'Z')
        return std::nullopt;
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    const int hour = digitsAt(text, 11, 2);
    const int minute = digitsAt(text, 14, 2);
    const int second = digitsAt(text, 17, 2);
    // The -1 from digitsAt fails every lower bound here. The month is tested before daysInMonth
    // uses it as an index. A leap second, written as 60, is refused.
    if (year < 0 || month < 1 || month > 12 || day < 1 ||
        static_cast<unsigned>(day) > daysInMonth(year, static_cast<unsigned>(month)) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    const std::int64_t days =
        platform::daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return platform::Date::fromSecondsSince1970(
        static_cast<double>(days * secondsInADay + hour * 3600 + minute * 60 + second));
}

} // namespace orvo::core
