#pragma once

#include "RoridoDizi/QuickEntry/EventTitleInstructions.h"
#include "RoridoDizi/QuickEntry/EventTitleValues.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/TextRange.h"

#include <QString>

#include <optional>
#include <span>
#include <vector>

namespace orvo::core {

// A language's reader of typed event titles, and the routines every reader shares: word
// folding, numeric dates, month and weekday names (weekdays forgiving small typing errors)
// and clock times.
//
// A reader holds no state; one instance serves every thread at once.
class EventTitleParsing {
public:
    virtual ~EventTitleParsing() = default;

    // Everything the reader understands in `title`. Every range is a UTF-16 range of
    // `title`; no item shares a code unit with a range of `excluding` (the front passes the
    // trailing "/calendar" tokens and the first word there). `firstWordRange` is passed on
    // for rules that must know where the title begins. Within each list the items stand in
    // the order in which the reader wants them used.
    virtual EventTitleInstructions
    instructions(const QString& title, const platform::Calendar& calendar,
                 platform::Date referenceDate, std::span<const platform::TextRange> excluding,
                 std::optional<platform::TextRange> firstWordRange) const = 0;

    // Case and diacritics folded under the user's locale, then lower case; punctuation and
    // spaces stay.
    static QString normalizedParserWord(const QString& text);
    // As normalizedParserWord, without spaces and full stops: "P. M." becomes "pm".
    static QString normalizedTimeValue(const QString& text);

    // Dates written with numbers ("12/5", "31.12.25", "1.2.2026."), read day-first or
    // month-first as the calendar's locale writes dates. A year below 100 gains 2000. The
    // day is checked against 1 … 31 only; the front drops days a month does not have.
    static std::vector<EventTitleInstructions::Item<EventTitleDateMatch>>
    numericDateMatches(const QString& title, const platform::Calendar& calendar,
                       std::span<const platform::TextRange> excluding);

    // The month 1 … 12 that the word names in the locale's full or short names, in either
    // grammatical form, ignoring case, diacritics and punctuation at either end.
    static std::optional<int> monthNumber(const QString& word, const platform::Calendar& calendar,
                                          const QString& localeIdentifier);

    // The locale's full weekday names (which forgive typing errors) followed by its short
    // ones (which do not), folded, Sunday first.
    static std::vector<EventTitleWeekdayCandidate>
    localizedWeekdayCandidates(const platform::Calendar& calendar, const QString& localeIdentifier);

    // The weekday 1 … 7 of the first candidate spelled exactly as the folded word; else of
    // the closest full name within one typing error (names up to six characters) or two
    // (longer names), preferring the shorter name and then the earlier candidate.
    static std::optional<int> weekdayNumber(const QString& word,
                                            std::span<const EventTitleWeekdayCandidate> candidates);
    // As weekdayNumber, for a word read in a title after a lead word ("on", "na"),
    // where an ordinary word must stay in the title: a typing error must keep the name's
    // first and last characters, and only a dropped character is forgiven in a name of five
    // or fewer, a wrong one from six on and an extra one from seven. "Mondey" and "sxta" are
    // weekdays; "quintal", "quinto" and "terra" are not.
    static std::optional<int>
    typedWeekdayNumber(const QString& word, std::span<const EventTitleWeekdayCandidate> candidates);

    // "7" or "7:30" read as a time of day, its meridiem already taken off the text. With a
    // meridiem the hour is 1 … 12 (12 am is midnight); without one it is 0 … 23.
    static std::optional<EventTitleTime> clockTime(const QString& text,
                                                   std::optional<EventTitleMeridiem> meridiem);

protected:
    EventTitleParsing() = default;
    EventTitleParsing(const EventTitleParsing&) = default;
    EventTitleParsing& operator=(const EventTitleParsing&) = default;
};

} // namespace orvo::core
