/*
 * Puts a day into words for accessibility, as a full date in the calendar's locale and as a count
 * phrase with separate forms for none, one and several.
 */
#include "Tivani/MonthGrid/DayAccessibleText.h"

#include "RoridoDizi/L10n.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/TextCase.h"

#include <optional>

namespace orvo::app {

QString DayAccessibleText::date(platform::Date day, const platform::Calendar& calendar) {
    // One formatter while the calendar stays: a grid names dozens of days at a time.
    thread_local std::optional<platform::DateFormatter> formatter;
    // The formatter is tied to its calendar, so a different one forces a rebuild. Being
    // thread_local, it needs no lock.
    if (!formatter || !(formatter->calendar() == calendar))
        formatter = platform::DateFormatter::fromTemplate(QStringLiteral("EEEEdMMMMy"), calendar);
    // Some locales, Portuguese among them, write weekday names in lower case.
    return platform::uppercasingFirstCharacter(formatter->string(day), calendar.locale());
}

QString DayAccessibleText::eventCount(std::size_t count) {
    using core::L10n;
    if (count == 0)
        return L10n::text(QStringLiteral("Sem eventos"), QStringLiteral("No events"));
    if (count == 1)
        return L10n::text(QStringLiteral("1 evento"), QStringLiteral("1 event"));
    return L10n::text(QStringLiteral("%1 eventos"), QStringLiteral("%1 events")).arg(count);
}

} // namespace orvo::app
