#pragma once

#include <cstddef>
#include <cstdint>

namespace orvo::platform::datadetector {

// What a word or short phrase means to the date detector. One phrase may hold several roles
// ("de" joins a day to its month and opens a range in Portuguese and Spanish).
enum class WordRole : std::uint8_t {
    month,               // value: 1…12; names need a day number beside them
    weekday,             // value: 1 (Sunday)…7; names that stand alone
    weekdayAbbreviation, // value: 1…7; only before an explicit date ("Wed, Dec 16")
    weekdayPhrase,       // value: weekday + 10 × WeekdayModifier ("next Wednesday")
    modifierBefore,      // value: WeekdayModifier ("next", "příští")
    modifierAfter,       // value: WeekdayModifier ("que vem", "pasado")
    relativeDay,         // value: days from today ("tomorrow" = 1)
    dateLead,            // "on", "no", "ve", "el"
    timeLead,            // "at", "às", "a las": a clock time with a mark follows
    bareHourLead,        // "at", "às", "v": even a bare hour ("at 3") is a time after it
    rangeLead,           // value: 0 "from"-like, 1 "between"-like
    rangeJoin,           // value: 0 "to"-like, 1 "and"-like
    durationLead,        // "for", "por", "na"
    durationUnit,        // value: seconds in one unit; a day counts as calendar days
    durationPhrase,      // value: seconds ("half an hour")
    amountOne,           // "an", "uma", "jednu": one of the unit that follows
    relativeStartMarker, // "in", "em", "za": an amount after it is a start, not a length
    meridiem,            // value: 0 before noon, 1 after
    hourSuffix,          // value: 0 marks a time alone ("15h"), 1 only after a time lead
    noonOrMidnight,      // value: the hour (12 or 0)
    dayPeriod,           // value: DayPeriod
    allDay,              // "all day", "o dia todo", "celý den"
    ordinalSuffix,       // "th", "º"
    dayMonthJoin,        // "of", "de"
    yearJoin,            // "de", "del"
    blocker,             // a phrase that holds a date word but names none ("por la mañana")
};

constexpr std::size_t kWordRoleCount = static_cast<std::size_t>(WordRole::blocker) + 1;
static_assert(kWordRoleCount <= 32, "roles are kept as bits of a 32-bit mask");

constexpr std::uint32_t roleBit(WordRole role) {
    return std::uint32_t{1} << static_cast<unsigned>(role);
}

enum class WeekdayModifier { none = 0, next = 1, this_ = 2, last = 3 };

enum class DayPeriod { morning = 0, afternoon = 1, evening = 2, night = 3 };

} // namespace orvo::platform::datadetector
