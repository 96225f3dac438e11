#pragma once

#include "RoridoDizi/QuickEntry/EventTitleInstructions.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/TextRange.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orvo::core {

// The day-naming half of the Portuguese title reader: relative days ("amanhã", "depois de
// amanhã", "em 3 dias"), numeric dates, dates with a month name ("15 de março"), a bare day
// of the month ("no dia 15") and weekdays ("na sexta", "próxima segunda", "quinta-feira").
//
// Two guards keep ordinary words out: a named date right after a street word ("Rua 25 de
// Março", "Av. 7 de Setembro") is an address, and a bare weekday is never taken from the
// title's first word ("Sexta reunião do conselho").
class PortugueseTitleDates {
public:
    PortugueseTitleDates() = delete;

    // Every date phrase of `title`, in the order the stages find them: relative days,
    // numeric dates, named dates, days of the month, weekdays with a lead word, bare
    // weekdays. No item overlaps `excluding` or an earlier item.
    static std::vector<EventTitleInstructions::Item<EventTitleDateMatch>>
    dateMatches(const QString& title, const platform::Calendar& calendar,
                platform::Date referenceDate, std::span<const platform::TextRange> excluding,
                std::optional<platform::TextRange> firstWordRange);

    // The first day numbered `day` on or after the reference day: the same month when the
    // day is still to come and the month has it, else a later month (within a year).
    static std::optional<EventTitleNumericDate>
    nextDate(std::int64_t day, platform::Date after, const platform::Calendar& calendar);
};

} // namespace orvo::core
