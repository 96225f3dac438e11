#pragma once

#include "platform/datadetector/DatePhrase.h"
#include "platform/datadetector/DateToken.h"
#include "platform/datadetector/DateVocabulary.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace orvo::platform::datadetector {

// Reads the date phrases of one language from a text's tokens, left to right, taking the
// longest phrase at each place. A phrase is a chain of parts (a day, a clock time, a range of
// either, a length, an all-day mention) joined by blanks or a comma, at most one of each; it
// starts and ends on word breaks. Every number is read with a bounded count of digits, so no
// arithmetic here can overflow.
class DatePhraseParser {
public:
    DatePhraseParser(const DateVocabulary& vocabulary, const DateTokens& tokens);

    std::vector<DatePhrase> phrases() const;

private:
    struct Clock {
        int hour = 0; // as written
        int minute = 0;
        int second = 0;
        std::optional<int> meridiem; // 0 before noon, 1 after
        bool marked = false;         // minutes, a suffix, a meridiem or a day period
        std::size_t end = 0;
    };
    struct Day {
        DaySpec spec;
        std::size_t end = 0;
    };
    struct Part {
        DatePhrase phrase; // the fields this part fills
        std::size_t end = 0;
    };

    std::optional<DatePhrase> phraseAt(std::size_t at) const;
    std::optional<Part> partAt(std::size_t at, const DatePhrase& sofar) const;

    std::optional<Part> dayRangeAt(std::size_t at) const;
    std::optional<Part> dayAt(std::size_t at) const;
    std::optional<Part> timeRangeAt(std::size_t at, bool afterDay) const;
    std::optional<Part> timeAt(std::size_t at) const;
    std::optional<Part> durationAt(std::size_t at) const;
    std::optional<Part> allDayAt(std::size_t at) const;

    std::optional<Day> ledDayAt(std::size_t at) const;
    std::optional<Day> dayNameAt(std::size_t at) const;
    std::optional<Day> weekdayAt(std::size_t at) const;
    std::optional<Day> calendarDateAt(std::size_t at) const;
    std::optional<Day> numericDateAt(std::size_t at) const;
    std::optional<Day> numericDateAt(std::size_t at, char16_t separator) const;
    std::optional<Day> isoDateAt(std::size_t at) const;
    std::optional<Day> dayMonthAt(std::size_t at) const;
    std::optional<Day> monthDayAt(std::size_t at) const;
    std::optional<std::pair<int, std::size_t>> yearAfter(std::size_t at) const;
    std::size_t afterDayNumber(std::size_t at) const;

    std::optional<Clock> clockAt(std::size_t at, bool bareAllowed, bool afterLead) const;
    std::optional<ClockTime> clockTime(const Clock& clock) const;
    std::optional<std::pair<Length, std::size_t>> lengthAt(std::size_t at) const;
    std::optional<std::pair<int, std::size_t>> minutesAfterHours(std::size_t at,
                                                                 bool gluedToHours) const;
    std::optional<std::pair<TimeZone, std::size_t>> zoneAt(std::size_t at) const;

    std::optional<PhraseMatch> word(std::size_t at, WordRole role) const;
    std::optional<int> number(std::size_t at, int minDigits, int maxDigits) const;
    bool isSymbol(std::size_t at, char16_t symbol) const;
    bool startsCleanly(std::size_t at) const;
    bool endsCleanly(std::size_t end) const;

    const DateVocabulary& vocabulary_;
    const DateTokens& tokens_;
    std::vector<std::uint32_t> rolesAt_; // per token, the roles of phrases that may start there
};

} // namespace orvo::platform::datadetector
