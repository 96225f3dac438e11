#pragma once

#include "platform/datadetector/DateMatch.h"
#include "platform/datadetector/DatePhrase.h"
#include "platform/datadetector/DateToken.h"
#include "platform/foundation/Calendar.h"

#include <optional>

namespace orvo::platform::datadetector {

// Places a phrase in time: its days relative to the reference date's day in the calendar,
// its clock times in the calendar's zone (or the zone the phrase named). None when the
// phrase names no real date ("31/02") or one the calendar cannot reach.
//
// - "Friday" and "this Friday" are the next Friday from today, today included; "next Friday"
//   the next one after today; "last Friday" the last one before today.
// - A day and month without a year is the next such day from today, today included.
// - A range whose end is not after its start ends on the next day ("22:00-01:00").
// - A clock time that a daylight-saving change skips moves to the first valid time after it.
class DatePhraseResolver {
public:
    DatePhraseResolver(Date referenceDate, const Calendar& calendar);

    std::optional<DateMatch> resolve(const DatePhrase& phrase, const DateTokens& tokens) const;

private:
    struct Today {
        int year = 0;
        int month = 0;
        int day = 0;
        int weekday = 1;
    };

    std::optional<Today> today() const;

    Date referenceDate_;
    const Calendar& calendar_;
    // Found on first need: none when the calendar cannot place the reference date.
    mutable std::optional<std::optional<Today>> today_;
};

} // namespace orvo::platform::datadetector
