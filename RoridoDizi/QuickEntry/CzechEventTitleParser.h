#pragma once

#include "RoridoDizi/QuickEntry/EventTitleParsing.h"

namespace orvo::core {

// Reads Czech titles ("Porada zítra v 10 na 2 hodiny"): relative days, named and numeric
// dates, weekdays (the accusative "ve středu" included), clock times and ranges, noon and
// midnight, parts of the day, starts such as "za 30 min", lengths such as "na 3 dny" and
// all-day phrases. Every word is also understood without its diacritics ("zitra vecer",
// "pristi stredu"), as Czech is often typed on keyboards without them. Times without a
// part of the day are read on the 24-hour clock; a part of the day alone ("ráno") counts
// only when the title also names a day. It computes no calendar dates: the reference date
// and the first word play no part in what it finds.
class CzechEventTitleParser final : public EventTitleParsing {
public:
    static const CzechEventTitleParser& shared();

    EventTitleInstructions
    instructions(const QString& title, const platform::Calendar& calendar,
                 platform::Date referenceDate, std::span<const platform::TextRange> excluding,
                 std::optional<platform::TextRange> firstWordRange) const override;

private:
    CzechEventTitleParser() = default;
};

} // namespace orvo::core
