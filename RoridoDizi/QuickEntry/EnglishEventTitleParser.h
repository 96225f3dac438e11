#pragma once

#include "RoridoDizi/QuickEntry/EventTitleParsing.h"

namespace orvo::core {

// Reads English titles ("Lunch with Rita tomorrow at 1pm for 90 minutes"): relative days,
// named and numeric dates, weekdays, clock times and ranges, parts of the day, starts such
// as "in 20 minutes", lengths such as "for 2 hours" and all-day phrases. Times without
// "am" or "pm" are read on the 24-hour clock. It computes no calendar dates: the reference
// date and the first word play no part in what it finds.
class EnglishEventTitleParser final : public EventTitleParsing {
public:
    static const EnglishEventTitleParser& shared();

    EventTitleInstructions
    instructions(const QString& title, const platform::Calendar& calendar,
                 platform::Date referenceDate, std::span<const platform::TextRange> excluding,
                 std::optional<platform::TextRange> firstWordRange) const override;

private:
    EnglishEventTitleParser() = default;
};

} // namespace orvo::core
