/*
 * Reads date phrases out of the tokens of one text, with the words of one language. A
 * left-to-right walk asks for a phrase at each position it reaches; a phrase grows part by part
 * (day, time, length, all-day mention), and for each part several readers compete and the longest
 * reading wins. The readers take a token index and give back what they read with the index after
 * its last token, or nothing, so a failed attempt leaves no trace. Lookups by word role lean on a
 * table of role bits filled once in the constructor. Nothing here is placed in time: the result
 * keeps the day, the clock time and the length as written.
 */
#include "platform/datadetector/DatePhraseParser.h"

#include <cmath>
#include <cstdlib>

namespace orvo::platform::datadetector {
namespace {

// The duration units of the vocabulary carry their length in seconds, and lengthAt tells hours and
// days apart by comparing with these values, so both sides must keep the same unit.
constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerDay = 86400;
// The cap applies to a length in days and to one in seconds alike; a longer one is refused whole
// rather than cut.
constexpr int kLongestLengthInDays = 366;

// Signs that can sit between the digits of a longer number, date or time. startsCleanly and
// endsCleanly use them to keep a phrase from taking just a piece of such a number.
bool isNumericJoiner(const DateToken& token) {
    return token.isSymbol(u'.') || token.isSymbol(u'/') || token.isSymbol(u'-') ||
           token.isSymbol(u':') || token.isSymbol(u',');
}

// Replaces only on a strictly greater end, so on a tie the candidate offered first stays. The
// order of calls is therefore a ranking: "2h" can be a time or a length with the same end, and it
// is a time because partAt offers times before lengths.
template <typename T> void keepLonger(std::optional<T>& best, std::optional<T> candidate) {
    if (candidate && (!best || candidate->end > best->end))
        best = std::move(candidate);
}

// Takes the values as they are; callers check them with isValidMonthDay first. An empty year means
// that none was written.
DaySpec calendarDay(std::optional<int> year, int month, int day) {
    DaySpec spec;
    spec.kind = DaySpec::Kind::calendar;
    spec.year = year;
    spec.month = month;
    spec.day = day;
    return spec;
}

DaySpec weekdayDay(int weekday, WeekdayModifier modifier) {
    DaySpec spec;
    spec.kind = DaySpec::Kind::weekday;
    spec.weekday = weekday;
    spec.modifier = modifier;
    return spec;
}

// A range check only: the length of the month plays no part, so 31 passes for any month.
bool isValidMonthDay(int month, int day) {
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// Two-digit years are this century's.
int fullYear(int year, qsizetype digits) {
    return digits == 2 ? 2000 + year : year;
}

// The meridiem a period of the day gives an hour written on the 12-hour clock.
std::optional<int> meridiemOfPeriod(DayPeriod period, int hour) {
    // An hour such as 15 is already on the 24-hour clock. With no meridiem given, clockTime leaves
    // it alone, so "15h da tarde" stays 15:00.
    if (hour < 1 || hour > 12)
        return std::nullopt;
    // 0 stands for the first half of the day and 1 for the second, the same values that clockTime
    // multiplies by 12.
    switch (period) {
    case DayPeriod::morning:
        return 0;
    case DayPeriod::afternoon:
    case DayPeriod::evening:
        return 1;
    case DayPeriod::night:
        // Night spans midnight: 6 to 11 belong to the evening side, 12 and 1 to 5 to the early
        // hours. So 11 at night is 23:00, 12 is 00:00 and 2 is 02:00.
        return hour >= 6 && hour != 12 ? 1 : 0;
    }
    return std::nullopt;
}

// "GMT+01:00", named so that the zone says the offset it stands for.
TimeZone fixedOffsetZone(int seconds) {
    if (seconds == 0)
        return TimeZone::utc();
    // The sign is written apart, so the division works on the magnitude. For -12600: 12600 / 3600
    // is 3, the rest 1800 / 60 is 30, giving "GMT-03:30".
    const int magnitude = std::abs(seconds);
    const QString identifier =
        QStringLiteral("GMT%1%2:%3")
            .arg(QChar(seconds < 0 ? u'-' : u'+'))
            .arg(magnitude / kSecondsPerHour, 2, 10, QLatin1Char('0'))
            .arg(magnitude % kSecondsPerHour / kSecondsPerMinute, 2, 10, QLatin1Char('0'));
    if (auto zone = TimeZone::fromIdentifier(identifier))
        return *zone;
    // Reached when the identifier is not accepted; the zone then still has the right offset, if
    // not that name.
    return TimeZone::fromSecondsFromGMT(seconds);
}

// Copies only what the part has set. partAt offers no part of a kind the phrase already holds, so
// nothing read earlier is overwritten. The token bounds are left out on purpose of phraseAt, which
// sets them once the phrase is complete.
void merge(DatePhrase& into, const DatePhrase& part) {
    if (part.day)
        into.day = part.day;
    if (part.lastDay)
        into.lastDay = part.lastDay;
    if (part.time)
        into.time = part.time;
    if (part.endTime)
        into.endTime = part.endTime;
    if (part.length)
        into.length = part.length;
    if (part.timeZone)
        into.timeZone = part.timeZone;
    into.allDay = into.allDay || part.allDay;
}

} // namespace

DatePhraseParser::DatePhraseParser(const DateVocabulary& vocabulary, const DateTokens& tokens)
    : vocabulary_(vocabulary), tokens_(tokens) {
    // One entry per token, at the same index, holding the bits of the roles that some vocabulary
    // entry starting with this token may have. word() tests them before it does a real lookup.
    rolesAt_.reserve(tokens.size());
    for (const DateToken& token : tokens)
        rolesAt_.push_back(vocabulary.words().rolesStartingAt(token));
}

// Gives the phrases in text order without overlap, since the walk goes on from the end of whatever
// it has taken. Each turn moves at least one token forward.
std::vector<DatePhrase> DatePhraseParser::phrases() const {
    std::vector<DatePhrase> found;
    for (std::size_t at = 0; at < tokens_.size();) {
        if (tokens_[at].isSpace()) {
            ++at;
            continue;
        }
        auto phrase = phraseAt(at);
        const auto blocked = word(at, WordRole::blocker);
        // A blocker that reaches as far as the phrase, or further, wins and its words are passed
        // over whole, so that no phrase starts inside it. A phrase that goes on beyond the blocker
        // is kept.
        if (blocked && (!phrase || blocked->end >= phrase->endToken)) {
            at = blocked->end;
            continue;
        }
        if (phrase) {
            at = phrase->endToken;
            found.push_back(std::move(*phrase));
            continue;
        }
        ++at;
    }
    return found;
}

// Reads a first part at the token itself, then keeps joining parts until none fits. Each part
// fills a slot that partAt then treats as taken, which is why the loop must end.
std::optional<DatePhrase> DatePhraseParser::phraseAt(std::size_t at) const {
    DatePhrase phrase;
    const auto first = partAt(at, phrase);
    if (!first)
        return std::nullopt;
    merge(phrase, first->phrase);
    std::size_t end = first->end;
    for (;;) {
        // Blanks and at most one comma may lie between two parts. `end` moves only once a part has
        // been read, so in "tomorrow, maybe" the comma stays outside the phrase.
        std::size_t next = skipBlanks(tokens_, end);
        if (isSymbol(next, u','))
            next = skipBlanks(tokens_, next + 1);
        const auto part = partAt(next, phrase);
        if (!part)
            break;
        merge(phrase, part->phrase);
        end = part->end;
    }
    phrase.firstToken = at;
    phrase.endToken = end;
    return phrase;
}

// The longest part that may join what the phrase holds so far: one day or range of days,
// one time or range of times, one length, one all-day mention.
std::optional<DatePhraseParser::Part> DatePhraseParser::partAt(std::size_t at,
                                                               const DatePhrase& sofar) const {
    if (!startsCleanly(at))
        return std::nullopt;
    std::optional<Part> best;
    auto consider = [&](std::optional<Part> candidate) {
        // The clean end is tested before the lengths are compared; otherwise a long reading that
        // stops inside a number would push out a shorter one that is fine.
        if (candidate && endsCleanly(candidate->end))
            keepLonger(best, std::move(candidate));
    };
    // A range of days must come before any other day, time or length. Only an all-day mention may
    // precede it.
    if (!sofar.day && !sofar.time && !sofar.length)
        consider(dayRangeAt(at));
    // A range of times brings its own end, so it is not offered next to a length, which would give
    // a second one. Whether a day came before decides if bare numbers such as "10-11" count.
    if (!sofar.time && !sofar.allDay && !sofar.length)
        consider(timeRangeAt(at, sofar.day.has_value()));
    if (!sofar.day)
        consider(dayAt(at));
    if (!sofar.time && !sofar.allDay)
        consider(timeAt(at));
    // A length gives a start its end, so it is refused once a range has already set one.
    if (!sofar.length && !sofar.endTime && !sofar.lastDay)
        consider(durationAt(at));
    if (!sofar.allDay && !sofar.time)
        consider(allDayAt(at));
    return best;
}

// "from Monday to Friday", "Dec 30 - Jan 2", "16-18 December", "December 16-18".
std::optional<DatePhraseParser::Part> DatePhraseParser::dayRangeAt(std::size_t at) const {
    std::size_t start = at;
    // -1 stands for no lead word. The value of a lead is compared with that of the join further
    // on.
    int leadKind = -1;
    if (const auto lead = word(at, WordRole::rangeLead)) {
        leadKind = lead->value;
        start = skipBlanks(tokens_, lead->end);
    }
    auto joinAfter = [&](std::size_t index) -> std::optional<PhraseMatch> {
        const auto join = word(skipBlanks(tokens_, index), WordRole::rangeJoin);
        // A join of value 1 needs a lead of value 1, and such a lead accepts no other join. Every
        // other join works with any other lead or with none. Without this pairing, a join word of
        // that sort between two days would make a range by itself.
        if (!join || (join->value == 1) != (leadKind == 1))
            return std::nullopt;
        return join;
    };
    // Three readings compete from the same start. In "December 16-18 January" the month-first
    // reading stops at 18, while the one with two full days goes on to January and wins.
    std::optional<Part> best;
    auto consider = [&](const DaySpec& first, const DaySpec& last, std::size_t end) {
        Part part;
        part.phrase.day = first;
        part.phrase.lastDay = last;
        part.end = end;
        keepLonger(best, std::optional<Part>(part));
    };
    // Both ends are days in their own right, as in "Dec 30 - Jan 2". The second may have its own
    // little word before it.
    if (const auto first = dayNameAt(start)) {
        if (const auto join = joinAfter(first->end)) {
            if (const auto last = ledDayAt(skipBlanks(tokens_, join->end)))
                consider(first->spec, last->spec, last->end);
        }
    }
    // Only the last day names its month, and the first borrows month and year from it: "16-18
    // December 2027" gives 16 and 18 December, both in 2027. The first number is checked against
    // the borrowed month here, as dayMonthAt has checked only the last.
    if (const auto firstDay = number(start, 1, 2)) {
        if (const auto join = joinAfter(afterDayNumber(start + 1))) {
            const auto last = dayMonthAt(skipBlanks(tokens_, join->end));
            if (last && isValidMonthDay(last->spec.month, *firstDay))
                consider(calendarDay(last->spec.year, last->spec.month, *firstDay), last->spec,
                         last->end);
        }
    }
    if (const auto month = word(start, WordRole::month)) {
        const std::size_t dayIndex = skipBlanks(tokens_, month->end);
        const auto firstDay = number(dayIndex, 1, 2);
        const auto join = firstDay ? joinAfter(afterDayNumber(dayIndex + 1)) : std::nullopt;
        // The 0 is a filler: with no join, lastDay is empty and the index is not used.
        const std::size_t lastIndex = join ? skipBlanks(tokens_, join->end) : 0;
        const auto lastDay = join ? number(lastIndex, 1, 2) : std::nullopt;
        if (lastDay && isValidMonthDay(month->value, *firstDay) &&
            isValidMonthDay(month->value, *lastDay)) {
            std::size_t end = afterDayNumber(lastIndex + 1);
            std::optional<int> year;
            // A year after the last day counts for both ends.
            if (const auto written = yearAfter(end)) {
                year = written->first;
                end = written->second;
            }
            consider(calendarDay(year, month->value, *firstDay),
                     calendarDay(year, month->value, *lastDay), end);
        }
    }
    return best;
}

// Wraps a single day as a part; `lastDay` stays unset, which tells it from a range.
std::optional<DatePhraseParser::Part> DatePhraseParser::dayAt(std::size_t at) const {
    const auto day = ledDayAt(at);
    if (!day)
        return std::nullopt;
    Part part;
    part.phrase.day = day->spec;
    part.end = day->end;
    return part;
}

// "3-5pm", "10:00–11:30", "from 10 to 11", "de 10 a 11", "between 2 and 4pm"; after a day,
// even "10-11".
std::optional<DatePhraseParser::Part> DatePhraseParser::timeRangeAt(std::size_t at,
                                                                    bool afterDay) const {
    std::size_t start = at;
    int leadKind = -1;
    if (const auto lead = word(at, WordRole::rangeLead)) {
        leadKind = lead->value;
        start = skipBlanks(tokens_, lead->end);
    }
    const bool led = leadKind >= 0;
    // Bare hours are let through at both ends at this point, because whether they count depends on
    // the two ends together and is settled below. A lead also lets words like "horas" mark a time.
    auto first = clockAt(start, true, led);
    if (!first)
        return std::nullopt;
    const auto join = word(skipBlanks(tokens_, first->end), WordRole::rangeJoin);
    if (!join || (join->value == 1) != (leadKind == 1))
        return std::nullopt;
    auto last = clockAt(skipBlanks(tokens_, join->end), true, led);
    // Two bare numbers joined by a dash are not times ("3-5"); a lead, a mark or a day before
    // them makes them so.
    if (!last || (!led && !afterDay && !first->marked && !last->marked))
        return std::nullopt;

    // "3-5pm" is 15:00 to 17:00 but "11-1pm" is 11:00 to 13:00: the meridiem written on one
    // end goes to the other unless that would put the end before the start.
    auto secondsOf = [this](const Clock& clock) {
        // -1 stands for an impossible time, such as one with 75 minutes. It serves the comparisons
        // only; such a range is refused once both ends are converted.
        const auto time = clockTime(clock);
        return time ? time->secondsIntoDay() : -1;
    };
    // Only hours from 1 to 12 take over a meridiem; "14" is already on the 24-hour clock and stays
    // as it is.
    if (last->meridiem && !first->meridiem && first->hour >= 1 && first->hour <= 12) {
        first->meridiem = last->meridiem;
        if (secondsOf(*first) > secondsOf(*last))
            first->meridiem = 1 - *last->meridiem;
    } else if (first->meridiem && !last->meridiem && last->hour >= 1 && last->hour <= 12) {
        // In "10am-2" the end first becomes 02:00, which is not after 10:00, so it flips to 14:00.
        // The comparison includes equality, so "3pm-3" does not end where it starts.
        last->meridiem = first->meridiem;
        if (secondsOf(*last) <= secondsOf(*first))
            last->meridiem = 1 - *first->meridiem;
    }
    // Ends that each have their own meridiem are taken as written, even if the end is the earlier
    // one on the clock: "10pm-2am" gives 22:00 and 02:00.
    const auto startTime = clockTime(*first);
    const auto endTime = clockTime(*last);
    if (!startTime || !endTime)
        return std::nullopt;
    Part part;
    part.phrase.time = startTime;
    part.phrase.endTime = endTime;
    part.end = last->end;
    // One zone, written after the second time, stands for the whole range.
    if (auto zone = zoneAt(skipBlanks(tokens_, part.end))) {
        part.phrase.timeZone = std::move(zone->first);
        part.end = zone->second;
    }
    return part;
}

// Tries the time without a lead, then after a word that allows a bare hour ("at 3"), then after a
// word that only introduces a marked time. The longest reading is chosen before its values are
// checked, so "at 25" gives nothing.
std::optional<DatePhraseParser::Part> DatePhraseParser::timeAt(std::size_t at) const {
    std::optional<Clock> best = clockAt(at, false, false);
    if (const auto lead = word(at, WordRole::bareHourLead))
        keepLonger(best, clockAt(skipBlanks(tokens_, lead->end), true, true));
    if (const auto lead = word(at, WordRole::timeLead))
        keepLonger(best, clockAt(skipBlanks(tokens_, lead->end), false, true));
    if (!best)
        return std::nullopt;
    const auto time = clockTime(*best);
    if (!time)
        return std::nullopt;
    Part part;
    part.phrase.time = time;
    part.end = best->end;
    if (auto zone = zoneAt(skipBlanks(tokens_, part.end))) {
        part.phrase.timeZone = std::move(zone->first);
        part.end = zone->second;
    }
    return part;
}

std::optional<DatePhraseParser::Part> DatePhraseParser::durationAt(std::size_t at) const {
    std::optional<std::pair<Length, std::size_t>> length;
    // After a lead such as "for" the marker test below is not needed. If no length follows the
    // lead word, the token itself is tried as the start of an amount.
    if (const auto lead = word(at, WordRole::durationLead))
        length = lengthAt(skipBlanks(tokens_, lead->end));
    // "in 2 hours" tells when something starts, which is not a length.
    if (!length && !vocabulary_.words().endsBefore(tokens_, at, WordRole::relativeStartMarker))
        length = lengthAt(at);
    if (!length)
        return std::nullopt;
    Part part;
    part.phrase.length = length->first;
    part.end = length->second;
    return part;
}

std::optional<DatePhraseParser::Part> DatePhraseParser::allDayAt(std::size_t at) const {
    const auto mention = word(at, WordRole::allDay);
    if (!mention)
        return std::nullopt;
    Part part;
    part.phrase.allDay = true;
    part.end = mention->end;
    return part;
}

// A day name, with the little word that may come before it ("on", "no", "ve", "el").
std::optional<DatePhraseParser::Day> DatePhraseParser::ledDayAt(std::size_t at) const {
    // The reading without the lead is tried as well, since the same token may itself begin a day
    // name.
    std::optional<Day> best = dayNameAt(at);
    if (const auto lead = word(at, WordRole::dateLead))
        keepLonger(best, dayNameAt(skipBlanks(tokens_, lead->end)));
    return best;
}

std::optional<DatePhraseParser::Day> DatePhraseParser::dayNameAt(std::size_t at) const {
    std::optional<Day> best;
    if (const auto relative = word(at, WordRole::relativeDay)) {
        // The default kind of a DaySpec is relative, so only the offset has to be filled in.
        DaySpec spec;
        spec.dayOffset = relative->value;
        keepLonger(best, std::optional<Day>(Day{spec, relative->end}));
    }
    if (const auto phrase = word(at, WordRole::weekdayPhrase)) {
        // The value packs two numbers: the last digit is the weekday, 1 for Sunday to 7, and the
        // tens are the modifier. 16, for example, is weekday 6, Friday, with modifier number 1.
        const auto spec =
            weekdayDay(phrase->value % 10, static_cast<WeekdayModifier>(phrase->value / 10));
        keepLonger(best, std::optional<Day>(Day{spec, phrase->end}));
    }
    if (const auto modifier = word(at, WordRole::modifierBefore)) {
        if (const auto weekday = word(skipBlanks(tokens_, modifier->end), WordRole::weekday)) {
            const auto spec =
                weekdayDay(weekday->value, static_cast<WeekdayModifier>(modifier->value));
            keepLonger(best, std::optional<Day>(Day{spec, weekday->end}));
        }
    }
    // Whole dates are also offered here, including those with a weekday in front, so a longer date
    // wins over a weekday alone.
    keepLonger(best, weekdayAt(at));
    keepLonger(best, calendarDateAt(at));
    return best;
}

// "Friday", "sexta que vem", and a weekday before an explicit date ("Wed, Dec 16"), where
// the date decides.
std::optional<DatePhraseParser::Day> DatePhraseParser::weekdayAt(std::size_t at) const {
    // Gives back the date's own spec with the end after it. The weekday is thereby dropped and is
    // not compared with the date.
    auto dateAfter = [this](std::size_t index) {
        index = skipBlanks(tokens_, index);
        if (isSymbol(index, u','))
            index = skipBlanks(tokens_, index + 1);
        return calendarDateAt(index);
    };
    std::optional<Day> best;
    if (const auto weekday = word(at, WordRole::weekday)) {
        Day day{weekdayDay(weekday->value, WeekdayModifier::none), weekday->end};
        if (const auto after = word(skipBlanks(tokens_, weekday->end), WordRole::modifierAfter)) {
            day.spec.modifier = static_cast<WeekdayModifier>(after->value);
            day.end = after->end;
        }
        best = day;
        // Starts again from the weekday, not from the modifier, and replaces the weekday only if a
        // date really follows.
        keepLonger(best, dateAfter(weekday->end));
    }
    // An abbreviation is too weak to be a day by itself: it counts only when a date follows, with
    // an optional dot between, as in "Wed. Dec 16".
    if (const auto abbreviation = word(at, WordRole::weekdayAbbreviation)) {
        std::size_t index = abbreviation->end;
        if (isSymbol(index, u'.'))
            ++index;
        keepLonger(best, dateAfter(index));
    }
    return best;
}

std::optional<DatePhraseParser::Day> DatePhraseParser::calendarDateAt(std::size_t at) const {
    std::optional<Day> best = numericDateAt(at);
    keepLonger(best, dayMonthAt(at));
    keepLonger(best, monthDayAt(at));
    return best;
}

std::optional<DatePhraseParser::Day> DatePhraseParser::numericDateAt(std::size_t at) const {
    // ISO dates are read in every language. The slash is tried too where the language has another
    // separator, still in the language's own order of day and month.
    std::optional<Day> best = isoDateAt(at);
    const char16_t separator = vocabulary_.numericDates().separator;
    keepLonger(best, numericDateAt(at, separator));
    if (separator != u'/')
        keepLonger(best, numericDateAt(at, u'/'));
    return best;
}

// The language's own order: "12/16/2026" in American English, "16/12/2026" in Portuguese,
// "16. 12. 2026" and "16.12." in Czech (a dotted date without its year keeps its last dot,
// which sets it apart from a decimal number).
std::optional<DatePhraseParser::Day> DatePhraseParser::numericDateAt(std::size_t at,
                                                                     char16_t separator) const {
    const bool dotted = separator == u'.';
    auto afterSeparator = [&](std::size_t index) {
        // Blanks are allowed only after a dot: "16. 12. 2026" is a date, "16/ 12/ 2026" is not.
        return dotted ? skipBlanks(tokens_, index) : index;
    };
    const auto order = vocabulary_.numericDates().order;
    if (order == NumericDateFormat::Order::yearMonthDay) {
        // In this order the four-digit year is required; there is no form without it.
        const auto year = number(at, 4, 4);
        if (!year || !isSymbol(at + 1, separator))
            return std::nullopt;
        const std::size_t monthIndex = afterSeparator(at + 2);
        const auto month = number(monthIndex, 1, 2);
        if (!month || !isSymbol(monthIndex + 1, separator))
            return std::nullopt;
        const std::size_t dayIndex = afterSeparator(monthIndex + 2);
        const auto day = number(dayIndex, 1, 2);
        if (!day || *year < 1 || !isValidMonthDay(*month, *day))
            return std::nullopt;
        std::size_t end = dayIndex + 1;
        if (dotted && isSymbol(end, u'.'))
            ++end;
        return Day{calendarDay(*year, *month, *day), end};
    }
    const auto first = number(at, 1, 2);
    if (!first || !isSymbol(at + 1, separator))
        return std::nullopt;
    const std::size_t secondIndex = afterSeparator(at + 2);
    const auto second = number(secondIndex, 1, 2);
    if (!second)
        return std::nullopt;
    std::size_t end = secondIndex + 1;
    std::optional<int> year;
    if (isSymbol(end, separator)) {
        const std::size_t yearIndex = end + 1;
        // A two-digit year must touch the separator, while a four-digit one may follow a blank in
        // a dotted date. So "16.12.26" is in 2026, but in "16.12. 15:30" the 15 is left to be read
        // as a time.
        if (const auto adjacent = number(yearIndex, 2, 2)) {
            year = fullYear(*adjacent, 2);
            end = yearIndex + 1;
        } else if (const auto written = number(afterSeparator(yearIndex), 4, 4)) {
            year = *written;
            end = afterSeparator(yearIndex) + 1;
        } else if (dotted) {
            // No year follows, so the dot belongs to the date and `end` takes it in.
            end = yearIndex;
        }
    }
    // Without a year, `end - 1` is a dot only if the branch above took it. "16.12" ends on its
    // second number and is refused here, "16.12." passes.
    if (!year && dotted && !isSymbol(end - 1, u'.'))
        return std::nullopt;
    // The numbers are not swapped to make them fit: month first, "12/16" is 16 December, while
    // "16/12" would be month 16 and is refused.
    const bool monthFirst = order == NumericDateFormat::Order::monthDayYear;
    const int month = monthFirst ? *first : *second;
    const int day = monthFirst ? *second : *first;
    if (!isValidMonthDay(month, day) || (year && *year < 1))
        return std::nullopt;
    return Day{calendarDay(year, month, day), end};
}

// The five tokens must be adjacent, with no blanks: year, dash, month, dash, day. Month and day
// may have one digit, so "2026-1-5" is read as well.
std::optional<DatePhraseParser::Day> DatePhraseParser::isoDateAt(std::size_t at) const {
    const auto year = number(at, 4, 4);
    if (!year || !isSymbol(at + 1, u'-') || !isSymbol(at + 3, u'-'))
        return std::nullopt;
    const auto month = number(at + 2, 1, 2);
    const auto day = number(at + 4, 1, 2);
    if (!month || !day || *year < 1 || !isValidMonthDay(*month, *day))
        return std::nullopt;
    return Day{calendarDay(*year, *month, *day), at + 5};
}

// "16 December", "16th of December", "16 de dezembro de 2027", "16. prosince".
std::optional<DatePhraseParser::Day> DatePhraseParser::dayMonthAt(std::size_t at) const {
    const auto day = number(at, 1, 2);
    if (!day)
        return std::nullopt;
    // Passes an ordinal ending or a dot, then blanks, then an optional joining word such as "of"
    // or "de" before the month.
    std::size_t index = skipBlanks(tokens_, afterDayNumber(at + 1));
    if (const auto join = word(index, WordRole::dayMonthJoin))
        index = skipBlanks(tokens_, join->end);
    const auto month = word(index, WordRole::month);
    if (!month || !isValidMonthDay(month->value, *day))
        return std::nullopt;
    Day found{calendarDay(std::nullopt, month->value, *day), month->end};
    // If no year is found, the end stays right after the month, so a comma tried on the way is not
    // taken in.
    if (const auto year = yearAfter(found.end)) {
        found.spec.year = year->first;
        found.end = year->second;
    }
    return found;
}

// "December 16", "Dec 16th, 2027".
std::optional<DatePhraseParser::Day> DatePhraseParser::monthDayAt(std::size_t at) const {
    const auto month = word(at, WordRole::month);
    if (!month)
        return std::nullopt;
    const std::size_t dayIndex = skipBlanks(tokens_, month->end);
    const auto day = number(dayIndex, 1, 2);
    if (!day || !isValidMonthDay(month->value, *day))
        return std::nullopt;
    std::size_t end = dayIndex + 1;
    // The ending must be glued to the number, which `beginsWord` tells. Unlike afterDayNumber, a
    // dot is not taken here, so the full stop of "Dec 16." stays outside the phrase.
    if (const auto ordinal = word(end, WordRole::ordinalSuffix);
        ordinal && !tokens_[end].beginsWord)
        end = ordinal->end;
    Day found{calendarDay(std::nullopt, month->value, *day), end};
    if (const auto year = yearAfter(found.end)) {
        found.spec.year = year->first;
        found.end = year->second;
    }
    return found;
}

// A four-digit year after a date: ", 2027", " de 2027", " 2027".
std::optional<std::pair<int, std::size_t>> DatePhraseParser::yearAfter(std::size_t at) const {
    // Either a comma or a joining word may stand before the year, not both. Exactly four digits
    // are needed, so in "Dec 16, 10:30" the 10 is not a year.
    std::size_t index = skipBlanks(tokens_, at);
    if (isSymbol(index, u','))
        index = skipBlanks(tokens_, index + 1);
    else if (const auto join = word(index, WordRole::yearJoin))
        index = skipBlanks(tokens_, join->end);
    const auto year = number(index, 4, 4);
    if (!year || *year < 1)
        return std::nullopt;
    return std::pair{*year, index + 1};
}

// Past what may follow a day number: "th", "º", or the Czech and German dot.
std::size_t DatePhraseParser::afterDayNumber(std::size_t at) const {
    // Only an ending glued to the number counts; the same letters standing as a word of their own
    // do not. With nothing to pass, the index comes back unchanged.
    if (at < tokens_.size() && !tokens_[at].beginsWord) {
        if (const auto ordinal = word(at, WordRole::ordinalSuffix))
            return ordinal->end;
    }
    return isSymbol(at, u'.') ? at + 1 : at;
}

// "15:30", "3pm", "3 pm", "15h30", "15h", "3 o'clock", "3 da tarde", "noon", and a bare
// hour where the caller allows it ("at 3", "from 10 to 11").
std::optional<DatePhraseParser::Clock> DatePhraseParser::clockAt(std::size_t at, bool bareAllowed,
                                                                 bool afterLead) const {
    // Named times carry their hour as the word's value and need no further mark.
    if (const auto named = word(at, WordRole::noonOrMidnight)) {
        Clock clock;
        clock.hour = named->value;
        clock.marked = true;
        clock.end = named->end;
        return clock;
    }
    const auto hour = number(at, 1, 2);
    if (!hour)
        return std::nullopt;
    Clock clock;
    clock.hour = *hour;
    std::size_t index = at + 1;
    bool hasColonMinutes = false;
    if (isSymbol(index, u':')) {
        // Minutes need exactly two digits. In "10:5" the colon is not taken and the clock ends
        // after 10, which endsCleanly then refuses because the number goes on.
        if (const auto minute = number(index + 1, 2, 2)) {
            clock.minute = *minute;
            clock.marked = true;
            hasColonMinutes = true;
            index += 2;
            if (isSymbol(index, u':')) {
                if (const auto second = number(index + 1, 2, 2)) {
                    clock.second = *second;
                    index += 2;
                }
            }
        }
    }
    const std::size_t suffixIndex = skipBlanks(tokens_, index);
    const auto suffix = word(suffixIndex, WordRole::hourSuffix);
    // "horas" and "hodin" follow lengths as often as hours: they mark a time only after "às"
    // or "v".
    if (suffix && (suffix->value == 0 || afterLead)) {
        // Minutes after the suffix are read only when number and one-token suffix touch, as in
        // "15h30". With minutes already given after a colon, a following number is not read as
        // minutes again.
        const bool glued = suffixIndex == index && suffix->end == suffixIndex + 1;
        clock.marked = true;
        index = suffix->end;
        if (glued && !hasColonMinutes) {
            if (const auto minute = number(index, 2, 2)) {
                clock.minute = *minute;
                ++index;
            }
        }
    } else if (const auto meridiem = word(skipBlanks(tokens_, index), WordRole::meridiem)) {
        clock.meridiem = meridiem->value;
        clock.marked = true;
        index = meridiem->end;
    }
    if (!clock.meridiem) {
        // This also runs after an hour suffix, so "3h da tarde" is 15:00. The period marks the
        // time and is taken in even when the hour is too large to get a meridiem from it.
        if (const auto period = word(skipBlanks(tokens_, index), WordRole::dayPeriod)) {
            clock.meridiem = meridiemOfPeriod(static_cast<DayPeriod>(period->value), clock.hour);
            clock.marked = true;
            index = period->end;
        }
    }
    if (!clock.marked && !bareAllowed)
        return std::nullopt;
    clock.end = index;
    return clock;
}

// Turns the written hour into the 24-hour one, or gives nothing when a value is out of range, hour
// 24 included.
std::optional<ClockTime> DatePhraseParser::clockTime(const Clock& clock) const {
    int hour = clock.hour;
    if (clock.meridiem) {
        // With a meridiem only 1 to 12 make sense, so "15pm" is refused.
        if (hour < 1 || hour > 12)
            return std::nullopt;
        // The remainder makes 12 the start of its half: 12am is 0 + 0, 12pm is 0 + 12, 3pm is 3 +
        // 12 = 15.
        hour = hour % 12 + 12 * *clock.meridiem;
    }
    if (hour > 23 || clock.minute > 59 || clock.second > 59)
        return std::nullopt;
    return ClockTime{hour, clock.minute, clock.second};
}

// "2 hours", "30 min", "1h30", "1,5 hodiny", "an hour", "meia hora", "3 days".
std::optional<std::pair<Length, std::size_t>> DatePhraseParser::lengthAt(std::size_t at) const {
    // A fixed phrase such as "half an hour" carries its whole length in seconds.
    if (const auto phrase = word(at, WordRole::durationPhrase))
        return std::pair{Length{static_cast<double>(phrase->value), 0}, phrase->end};
    double amount = 0;
    bool fractional = false;
    std::size_t index = at;
    if (const auto whole = number(at, 1, 4)) {
        amount = *whole;
        index = at + 1;
        if (isSymbol(index, u'.') || isSymbol(index, u',')) {
            if (const auto fraction = number(index + 1, 1, 2)) {
                // The digits are counted because the number alone loses a leading zero: "1,5" is 1
                // + 5 / 10, "1,05" is 1 + 5 / 100.
                const auto digits = tokens_[index + 1].key.size();
                amount += *fraction / (digits == 1 ? 10.0 : 100.0);
                // A fraction of zero does not count, so "2.0 days" stays a length in calendar
                // days.
                fractional = *fraction != 0;
                index += 2;
            }
        }
    } else if (const auto one = word(at, WordRole::amountOne)) {
        amount = 1;
        index = one->end;
    } else {
        return std::nullopt;
    }
    const std::size_t unitIndex = skipBlanks(tokens_, index);
    const auto unit = word(unitIndex, WordRole::durationUnit);
    if (!unit)
        return std::nullopt;
    const bool gluedUnit = unitIndex == index && unit->end == unitIndex + 1;
    index = unit->end;
    Length length;
    // Whole days are kept as days, which a clock change does not shorten. "1.5 days" cannot be, so
    // it becomes 1.5 * 86400 = 129600 seconds.
    if (unit->value == kSecondsPerDay && !fractional)
        length.days = static_cast<int>(amount);
    else
        length.seconds = amount * unit->value;
    // Minutes may follow whole hours only: "1h30" is 3600 + 30 * 60 = 5400 seconds. After "1.5h" a
    // further number is left alone.
    if (unit->value == kSecondsPerHour && !fractional) {
        if (const auto minutes = minutesAfterHours(index, gluedUnit)) {
            length.seconds += minutes->first * kSecondsPerMinute;
            index = minutes->second;
        }
    }
    // Exactly one of the two fields has been filled, so either may make the length positive. "0
    // min" is no length.
    const bool positive = length.seconds > 0 || length.days > 0;
    const bool bounded = length.days <= kLongestLengthInDays &&
                         length.seconds <= double{kLongestLengthInDays} * kSecondsPerDay;
    if (!positive || !bounded)
        return std::nullopt;
    return std::pair{length, index};
}

// The minutes after an amount of hours: "1h30", "1h30min", "1h 30min", "2 hours 30 minutes".
std::optional<std::pair<int, std::size_t>>
DatePhraseParser::minutesAfterHours(std::size_t at, bool gluedToHours) const {
    auto minuteUnitAt = [this](std::size_t index) {
        const auto unit = word(skipBlanks(tokens_, index), WordRole::durationUnit);
        return unit && unit->value == kSecondsPerMinute ? unit : std::nullopt;
    };
    // Directly after a glued unit, two digits are minutes even without a unit of their own, and a
    // minute unit is taken in if it follows. "1h 30min" and "1h5min" do not fit this and go on to
    // the general form.
    if (gluedToHours) {
        if (const auto minutes = number(at, 2, 2); minutes && *minutes <= 59) {
            const auto unit = minuteUnitAt(at + 1);
            return std::pair{*minutes, unit ? unit->end : at + 1};
        }
    }
    // In the general form the minute unit is required, so in "2 hours 30" the 30 is not taken and
    // the length stays two hours.
    const std::size_t index = skipBlanks(tokens_, at);
    const auto minutes = number(index, 1, 2);
    const auto unit = minutes ? minuteUnitAt(index + 1) : std::nullopt;
    if (!unit || *minutes > 59)
        return std::nullopt;
    return std::pair{*minutes, unit->end};
}

// "UTC", "GMT+2", "UTC-03:00", and the short zone names the language uses, written in
// capitals ("EST", "CET").
std::optional<std::pair<TimeZone, std::size_t>> DatePhraseParser::zoneAt(std::size_t at) const {
    if (at >= tokens_.size() || !tokens_[at].isWord() || !tokens_[at].beginsWord)
        return std::nullopt;
    const DateToken& token = tokens_[at];
    // `end` covers just the name at first and moves on only when a usable offset follows.
    if (token.key == u"utc" || token.key == u"gmt") {
        std::size_t end = at + 1;
        int sign = 0;
        // The minus may be a hyphen or the Unicode minus sign.
        if (isSymbol(end, u'+'))
            sign = 1;
        else if (isSymbol(end, u'-') || isSymbol(end, u'\u2212'))
            sign = -1;
        int offset = 0;
        if (sign != 0) {
            // -1 means that no hours were read, which the range check below turns down.
            int hours = -1;
            int minutes = 0;
            std::size_t index = end + 1;
            if (const auto compact = number(index, 4, 4)) {
                // Four digits hold hours and minutes together: "UTC-0330" gives 3 and 30, so the
                // offset is -(3 * 3600 + 30 * 60) = -12600 seconds.
                hours = *compact / 100;
                minutes = *compact % 100;
                ++index;
            } else if (const auto hour = number(index, 1, 2)) {
                hours = *hour;
                ++index;
                if (isSymbol(index, u':')) {
                    if (const auto minute = number(index + 1, 2, 2)) {
                        minutes = *minute;
                        index += 2;
                    }
                }
            }
            // An offset beyond 14 hours, or a sign with no number after it, is not taken: the zone
            // stays at zero offset and ends before the sign.
            if (hours >= 0 && hours <= 14 && minutes <= 59) {
                offset = sign * (hours * kSecondsPerHour + minutes * kSecondsPerMinute);
                end = index;
            }
        }
        return std::pair{fixedOffsetZone(offset), end};
    }
    if (!token.endsWord)
        return std::nullopt;
    // Looks up the text as written rather than the folded key, because capitals matter for these
    // names.
    if (const auto offset = vocabulary_.zoneOffset(token.text))
        return std::pair{fixedOffsetZone(*offset), at + 1};
    return std::nullopt;
}

// The longest vocabulary entry of this role that starts at the token. An index past the last token
// gives nothing, as in number() and isSymbol(), which lets the readers look ahead without checking
// bounds.
std::optional<PhraseMatch> DatePhraseParser::word(std::size_t at, WordRole role) const {
    if (at >= rolesAt_.size() || (rolesAt_[at] & roleBit(role)) == 0)
        return std::nullopt;
    return vocabulary_.words().longestAt(tokens_, at, role);
}

std::optional<int> DatePhraseParser::number(std::size_t at, int minDigits, int maxDigits) const {
    if (at >= tokens_.size() || !tokens_[at].isNumber())
        return std::nullopt;
    const QString& digits = tokens_[at].key;
    // Counts digits as written, leading zeros included, so "03" has two. Callers ask for four at
    // most, which keeps the value far from overflow.
    if (digits.size() < minDigits || digits.size() > maxDigits)
        return std::nullopt;
    int value = 0;
    for (const QChar digit : digits)
        value = value * 10 + (digit.unicode() - u'0');
    return value;
}

bool DatePhraseParser::isSymbol(std::size_t at, char16_t symbol) const {
    return at < tokens_.size() && tokens_[at].isSymbol(symbol);
}

// A phrase starts on a word break, and not on the digits after "1/" or "10:" (which belong
// to a longer number).
bool DatePhraseParser::startsCleanly(std::size_t at) const {
    if (at >= tokens_.size() || tokens_[at].isSpace())
        return false;
    const DateToken& token = tokens_[at];
    if ((token.isWord() || token.isNumber()) && !token.beginsWord)
        return false;
    return !(token.isNumber() && at >= 2 && isNumericJoiner(tokens_[at - 1]) &&
             tokens_[at - 2].isNumber());
}

// A phrase ends on a word break, and not on digits that a longer number goes on from
// ("1/2" in "1/2/3/4").
bool DatePhraseParser::endsCleanly(std::size_t end) const {
    if (end == 0 || end > tokens_.size())
        return false;
    const DateToken& last = tokens_[end - 1];
    if ((last.isWord() || last.isNumber()) && !last.endsWord)
        return false;
    // This keeps "at 15.30" from being read as 15:00: the phrase would end on 15 with a dot and
    // more digits behind it.
    return !(last.isNumber() && end + 1 < tokens_.size() && isNumericJoiner(tokens_[end]) &&
             tokens_[end + 1].isNumber());
}

} // namespace orvo::platform::datadetector
