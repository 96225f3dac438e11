/*
 * Turns an alert's offset in seconds into a short label in Portuguese or English. The offset is
 * first rounded to whole seconds; its size then picks the number and unit, and its sign picks the
 * word for before or after. An offset that rounds to zero or has no usable number gets the label
 * for the event's own time.
 */
#include "RoridoDizi/Events/AlertOffsetText.h"

#include "RoridoDizi/Recurrence/EventRecurrence.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace orvo::core {
namespace {

constexpr std::int64_t kMinutesPerWeek = 10080;
constexpr std::int64_t kMinutesPerDay = 1440;
constexpr std::int64_t kMinutesPerHour = 60;

struct Unit {
    std::int64_t minutes;
    const char16_t* englishSingular;
    const char16_t* englishPlural;
    const char16_t* portugueseSingular;
    const char16_t* portuguesePlural;
};

// Largest first: amount takes the first unit that divides evenly, so 20160 minutes read as 2
// weeks, not 14 days.
constexpr Unit kUnits[] = {
    {kMinutesPerWeek, u"week", u"weeks", u"semana", u"semanas"},
    {kMinutesPerDay, u"day", u"days", u"dia", u"dias"},
    {kMinutesPerHour, u"hour", u"hours", u"hora", u"horas"},
};

// Whole seconds, halves away from zero; none when the offset has no such number (not
// finite, or beyond 64 bits).
std::optional<std::int64_t> wholeSeconds(double offset) {
    const double rounded = std::round(offset);
    // The limit is 2^63, which a double holds exactly; it is excluded above and allowed below
    // because the signed range ends at -2^63. Casting a value outside it would be undefined.
    if (!std::isfinite(rounded) || rounded >= 9.2233720368547758e18 ||
        rounded < -9.2233720368547758e18)
        return std::nullopt;
    return static_cast<std::int64_t>(rounded);
}

QString amount(std::int64_t magnitude, bool pt) {
    if (magnitude < 60)
        return QString::number(magnitude) + (pt ? QStringLiteral(" s") : QStringLiteral(" sec"));
    // At least 1 here, so no unit matches with a count of zero. Leftover seconds are dropped: 90
    // gives 1 min.
    const std::int64_t minutes = magnitude / 60;
    for (const Unit& unit : kUnits) {
        if (minutes % unit.minutes != 0)
            continue;
        const std::int64_t count = minutes / unit.minutes;
        const char16_t* word = pt ? (count == 1 ? unit.portugueseSingular : unit.portuguesePlural)
                                  : (count == 1 ? unit.englishSingular : unit.englishPlural);
        return QString::number(count) + u' ' + QString::fromUtf16(word);
    }
    // No unit divides evenly: 5400 seconds are 90 minutes, shown as "90 min".
    return QString::number(minutes) + QStringLiteral(" min");
}

} // namespace

QString AlertOffsetText::title(double offset, const platform::Locale& locale) {
    const bool pt = EventRecurrence::isPortuguese(locale);
    const auto seconds = wholeSeconds(offset);
    if (!seconds || *seconds == 0)
        return pt ? QStringLiteral("Na hora do evento") : QStringLiteral("At time of event");
    // The magnitude of the most negative number does not fit; one second less reads the same.
    const std::int64_t magnitude = *seconds == INT64_MIN ? INT64_MAX : std::llabs(*seconds);
    const QString direction = *seconds < 0
                                  ? (pt ? QStringLiteral("antes") : QStringLiteral("before"))
                                  : (pt ? QStringLiteral("depois") : QStringLiteral("after"));
    return amount(magnitude, pt) + u' ' + direction;
}

} // namespace orvo::core
