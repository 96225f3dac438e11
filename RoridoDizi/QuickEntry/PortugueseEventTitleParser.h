#pragma once

#include "RoridoDizi/QuickEntry/EventTitleParsing.h"

namespace orvo::core {

// Reads Brazilian Portuguese titles ("Almoço amanhã às 13h por 1 hora"): the day phrases of
// PortugueseTitleDates, clock times and ranges ("às 15h", "das 9h às 10h30", "14h-15h",
// "ao meio-dia"), parts of the day ("hoje à noite", "de manhã"), starts such as "daqui a
// 20 minutos", lengths such as "por 2 horas" and all-day phrases ("o dia todo").
//
// Times are read on the 24-hour clock only: a part of the day never moves a clock time
// ("às 3 da tarde" is 03:00), and a part of the day alone counts only when the title names
// no other time.
class PortugueseEventTitleParser final : public EventTitleParsing {
public:
    static const PortugueseEventTitleParser& shared();

    EventTitleInstructions
    instructions(const QString& title, const platform::Calendar& calendar,
                 platform::Date referenceDate, std::span<const platform::TextRange> excluding,
                 std::optional<platform::TextRange> firstWordRange) const override;

    // One typed time value ("15h", "9h30", "9:30h", "15 horas", "meio-dia") on the 24-hour
    // clock; none when it does not read.
    static std::optional<EventTitleTime> parseTime(const QString& text);

private:
    PortugueseEventTitleParser() = default;
};

} // namespace orvo::core
