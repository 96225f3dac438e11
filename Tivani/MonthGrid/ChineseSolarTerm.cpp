/*
 * Finds the solar term of a civil day by computing when the sun reaches each multiple of 15
 * degrees and reading those moments as dates in Shanghai. from() reduces an instant to a civil day
 * in the caller's calendar, on() looks for that day among the dates from termDays(), and
 * termDays() fills a mutex-guarded cache, one entry per year, from moment(). A term's index serves
 * both the angle formula and the name table, so the order of the names must not change on its own.
 */
#include "Tivani/MonthGrid/ChineseSolarTerm.h"

#include "RoridoDizi/CalendarHelpers.h"

#include <cmath>
#include <map>
#include <mutex>
#include <numbers>

namespace orvo::app {

namespace {

using platform::CalendarComponent;
using platform::CivilDate;

const std::array<const char16_t*, 24> solarTermNames = {
    u"小寒", u"大寒", u"立春", u"雨水", u"惊蛰", u"春分", u"清明", u"谷雨",
    u"立夏", u"小满", u"芒种", u"夏至", u"小暑", u"大暑", u"立秋", u"处暑",
    u"白露", u"秋分", u"寒露", u"霜降", u"立冬", u"小雪", u"大雪", u"冬至"};

constexpr double secondsPerDay = 86400;
// The sun's mean motion. Its true speed varies over the year, so a step sized with this is
// approximate and moment() repeats it.
constexpr double degreesPerDay = 0.985647;
constexpr int refinements = 25;

double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

// Into [0, 360).
double normalisedDegrees(double degrees) {
    // fmod keeps the sign of its first argument: -10 stays -10 and needs the added 360 to become
    // 350.
    const double remainder = std::fmod(degrees, 360.0);
    return remainder < 0 ? remainder + 360 : remainder;
}

// The sun's apparent ecliptic longitude, in degrees, at `seconds` since 1970.
double apparentLongitude(double seconds) {
    // At 0 seconds this is 2440587.5, the Julian day of 1 January 1970, 00:00 UTC; the half is
    // there because Julian days begin at noon.
    const double julianDay = seconds / secondsPerDay + 2440587.5;
    const double t = (julianDay - 2451545) / 36525;
    const double meanAnomaly = radians(357.52911 + 35999.05029 * t - 0.0001537 * t * t);
    const double centre = (1.914602 - 0.004817 * t - 0.000014 * t * t) * std::sin(meanAnomaly) +
                          (0.019993 - 0.000101 * t) * std::sin(2 * meanAnomaly) +
                          0.000289 * std::sin(3 * meanAnomaly);
    const double meanLongitude = 280.46646 + 36000.76983 * t + 0.0003032 * t * t;
    const double omega = 125.04 - 1934.136 * t;
    return normalisedDegrees(meanLongitude + centre - 0.00569 - 0.00478 * std::sin(radians(omega)));
}

CivilDate shanghaiDay(platform::Date moment) {
    static const platform::Calendar shanghai(platform::Calendar::Identifier::gregorian,
                                             platform::Locale(QStringLiteral("en_US_POSIX")),
                                             core::shanghaiTimeZone());
    const auto fields = shanghai.components(
        {CalendarComponent::year, CalendarComponent::month, CalendarComponent::day}, moment);
    return {fields.year.value_or(0), static_cast<unsigned>(fields.month.value_or(0)),
            static_cast<unsigned>(fields.day.value_or(0))};
}

struct TermCache {
    std::mutex mutex;
    std::map<int, std::array<CivilDate, 24>> byYear;
};

TermCache& termCache() {
    static TermCache instance;
    return instance;
}

bool sameDay(const CivilDate& a, const CivilDate& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

} // namespace

std::optional<platform::Date> ChineseSolarTerm::moment(int year, int index) {
    if (index < 0 || index > 23)
        return std::nullopt;
    // Term 0 aims at 285 degrees and each later one 15 further, wrapping at 360: index 5 gives
    // 360, so 0 (春分), and index 23 gives 630, so 270 (冬至).
    const double target = std::fmod(285.0 + 15.0 * index, 360.0);
    // 1 January of the year, 00:00 UTC.
    const double yearStart =
        static_cast<double>(platform::daysFromCivil(year, 1, 1)) * secondsPerDay;
    // The first guess places longitude 280 near the start of the year, which keeps the terms in
    // index order within it. Term 0: 285 + 80 wraps to 5, about 5.1 days, less 2 is 3.1 days after
    // 1 January. Term 23: 350 becomes about 353 days, in late December.
    double estimate =
        yearStart + (std::fmod(target + 80, 360.0) / degreesPerDay - 2) * secondsPerDay;
    for (int step = 0; step < refinements; ++step) {
        const double longitude = apparentLongitude(estimate);
        // The signed shorter way round the circle, from -180 up to 180. For target 0 and longitude
        // 359 it gives 1, where a plain subtraction would give -359 and send the estimate back
        // almost a year.
        const double difference = normalisedDegrees(target - longitude + 180) - 180;
        estimate += difference * secondsPerDay / degreesPerDay;
    }
    return platform::Date::fromSecondsSince1970(estimate);
}

std::array<CivilDate, 24> ChineseSolarTerm::termDays(int year) {
    TermCache& cache = termCache();
    {
        std::lock_guard lock(cache.mutex);
        if (const auto found = cache.byYear.find(year); found != cache.byYear.end())
            return found->second;
    }
    std::array<CivilDate, 24> days{};
    for (int index = 0; index < 24; ++index) {
        const auto instant = moment(year, index);
        // moment() is empty only for an index outside 0 to 23, so this loop does not store the
        // zero date.
        days[static_cast<std::size_t>(index)] =
            instant ? shanghaiDay(*instant) : CivilDate{0, 0, 0};
    }
    std::lock_guard lock(cache.mutex);
    // emplace keeps an entry that another thread stored in the meantime; both hold the same dates.
    cache.byYear.emplace(year, days);
    return days;
}

std::optional<ChineseSolarTerm> ChineseSolarTerm::on(const CivilDate& day) {
    // Terms are computed from the start of a year, so the previous year is asked too: its
    // last term could only fall on this year's first days.
    for (const auto year : {day.year - 1, day.year}) {
        const auto days = termDays(static_cast<int>(year));
        for (std::size_t index = 0; index < days.size(); ++index) {
            if (sameDay(days[index], day))
                return ChineseSolarTerm{QString::fromUtf16(solarTermNames[index])};
        }
    }
    return std::nullopt;
}

std::optional<ChineseSolarTerm> ChineseSolarTerm::from(platform::Date date,
                                                       const platform::Calendar& calendar) {
    const auto fields = calendar.components(
        {CalendarComponent::year, CalendarComponent::month, CalendarComponent::day}, date);
    if (!fields.year || !fields.month || !fields.day)
        return std::nullopt;
    return on(
        {*fields.year, static_cast<unsigned>(*fields.month), static_cast<unsigned>(*fields.day)});
}

} // namespace orvo::app
