/*
 * Turns a parsed date phrase into a match with a start, and where the phrase gives them an end and
 * a duration. A length standing alone is answered without looking at the reference date. Otherwise
 * the phrase's days are first settled as year, month and day counted from the reference day, and
 * only then turned into instants through the calendar, with a clock time if one was written. Any
 * step that fails gives none for the whole phrase. The reference day is worked out once and kept
 * for later phrases.
 */
#include "platform/datadetector/DatePhraseResolver.h"

namespace orvo::platform::datadetector {
namespace {

constexpr int kLatestYear = 9999;
// A 29 February written without its year is found within two leap cycles.
constexpr int kYearsToLookAhead = 8;
constexpr double kSecondsPerLengthDay = 86400;

// Fields are compared in the order they are declared, so year, month, day must stay in that order
// for < to mean "earlier".
struct CivilDay {
    int year = 0;
    int month = 0;
    int day = 0;

    friend auto operator<=>(const CivilDay&, const CivilDay&) = default;
};

// A day and its weekday (1 = Sunday … 7), against which weekday names are placed.
struct DayContext {
    CivilDay day;
    int weekday = 1;
};

std::optional<CivilDay> civilDayOf(const Calendar& calendar, Date date) {
    const auto components = calendar.components(
        {CalendarComponent::year, CalendarComponent::month, CalendarComponent::day}, date);
    if (!components.year || !components.month || !components.day)
        return std::nullopt;
    return CivilDay{*components.year, *components.month, *components.day};
}

std::optional<Date> instant(const Calendar& calendar, const CivilDay& day,
                            const ClockTime& time = {}) {
    if (day.year < 1 || day.year > kLatestYear)
        return std::nullopt;
    DateComponents components;
    components.year = day.year;
    components.month = day.month;
    components.day = day.day;
    components.hour = time.hour;
    components.minute = time.minute;
    components.second = time.second;
    return calendar.date(components);
}

// The calendar carries "31 February" over into March; such a day does not exist here.
bool exists(const Calendar& calendar, const CivilDay& day) {
    // Going to an instant and back shows the carry: 31 February returns as a day in March and no
    // longer equals what went in.
    const auto start = instant(calendar, day);
    if (!start)
        return false;
    const auto back = civilDayOf(calendar, *start);
    return back && *back == day;
}

std::optional<CivilDay> addingDays(const Calendar& calendar, const CivilDay& day, int days) {
    const auto start = instant(calendar, day);
    if (!start)
        return std::nullopt;
    // Moves by calendar days, not by 86400 seconds, so a day shortened or lengthened by a clock
    // change still counts as one.
    const auto shifted = calendar.dateByAdding(CalendarComponent::day, days, *start);
    if (!shifted)
        return std::nullopt;
    return civilDayOf(calendar, *shifted);
}

std::optional<DayContext> contextOf(const Calendar& calendar, const CivilDay& day) {
    const auto start = instant(calendar, day);
    if (!start)
        return std::nullopt;
    return DayContext{day, calendar.component(CalendarComponent::weekday, *start)};
}

int daysToWeekday(const DaySpec& spec, int fromWeekday) {
    // The added 7 keeps the remainder from going negative: from Wednesday (4) to Monday (2) is (2
    // - 4 + 7) % 7 = 5 days ahead, and the same weekday gives 0.
    const int ahead = (spec.weekday - fromWeekday + 7) % 7;
    switch (spec.modifier) {
    case WeekdayModifier::none:
    case WeekdayModifier::this_:
        return ahead;
    case WeekdayModifier::next:
        return ahead == 0 ? 7 : ahead;
    case WeekdayModifier::last: {
        // Counts the other way round: from Wednesday (4) back to Friday (6) is (4 - 6 + 7) % 7 =
        // 5, so -5. The same weekday gives 0, which becomes a full week back.
        const int behind = (fromWeekday - spec.weekday + 7) % 7;
        return -(behind == 0 ? 7 : behind);
    }
    }
    return ahead;
}

std::optional<CivilDay> resolveDay(const DaySpec& spec, const DayContext& from,
                                   const Calendar& calendar) {
    switch (spec.kind) {
    case DaySpec::Kind::relative:
        return addingDays(calendar, from.day, spec.dayOffset);
    case DaySpec::Kind::weekday:
        return addingDays(calendar, from.day, daysToWeekday(spec, from.weekday));
    case DaySpec::Kind::calendar:
        break;
    }
    // A written year is taken as it stands, even in the past; only a date without one is searched
    // for.
    if (spec.year) {
        const CivilDay day{*spec.year, spec.month, spec.day};
        return exists(calendar, day) ? std::optional(day) : std::nullopt;
    }
    // The span must cover a skipped leap year: from 1 March 2096 the next 29 February is in 2104,
    // as 2100 has none.
    for (int year = from.day.year; year <= from.day.year + kYearsToLookAhead && year <= kLatestYear;
         ++year) {
        const CivilDay day{year, spec.month, spec.day};
        if (day >= from.day && exists(calendar, day))
            return day;
    }
    return std::nullopt;
}

// The last day of a range, looked for from its first day when the first reading falls
// before it ("Dec 30 - Jan 2", "from Friday to Monday").
std::optional<CivilDay> resolveLastDay(const DaySpec& spec, const DayContext& today,
                                       const CivilDay& first, const Calendar& calendar) {
    auto last = resolveDay(spec, today, calendar);
    const bool movable =
        spec.kind == DaySpec::Kind::weekday || (spec.kind == DaySpec::Kind::calendar && !spec.year);
    // On a Sunday, "from Friday to Monday" first reads Monday as tomorrow, before Friday; read
    // again from that Friday, it is three days after it. Relative days and dates with a year mean
    // one day only, so they are not read again.
    if (last && *last < first && movable) {
        const auto fromFirst = contextOf(calendar, first);
        last = fromFirst ? resolveDay(spec, *fromFirst, calendar) : std::nullopt;
    }
    if (!last || *last < first)
        return std::nullopt;
    return last;
}

std::optional<Date> adding(const Length& length, Date start, const Calendar& calendar) {
    // Days take precedence, and seconds count only when there are none. Calendar days keep the
    // clock time across a daylight-saving change, which a sum of seconds would not.
    if (length.days > 0)
        return calendar.dateByAdding(CalendarComponent::day, length.days, start);
    return start.addingSeconds(length.seconds);
}

double totalSeconds(const Length& length) {
    return length.days > 0 ? length.days * kSecondsPerLengthDay : length.seconds;
}

} // namespace

// The calendar is held by reference and must outlive the resolver.
DatePhraseResolver::DatePhraseResolver(Date referenceDate, const Calendar& calendar)
    : referenceDate_(referenceDate), calendar_(calendar) {}

std::optional<DatePhraseResolver::Today> DatePhraseResolver::today() const {
    if (!today_) {
        const auto day = civilDayOf(calendar_, calendar_.startOfDay(referenceDate_));
        const auto context = day ? contextOf(calendar_, *day) : std::nullopt;
        // Both branches are an optional Today, so a failure is stored as a filled outer optional
        // with an empty inner one. It is then not tried again, and the dereference below stays
        // valid.
        today_ = context ? std::optional(Today{day->year, day->month, day->day, context->weekday})
                         : std::nullopt;
    }
    return *today_;
}

std::optional<DateMatch> DatePhraseResolver::resolve(const DatePhrase& phrase,
                                                     const DateTokens& tokens) const {
    // The token span is half-open and must hold at least one token, since both its first and its
    // last are read below.
    if (phrase.firstToken >= phrase.endToken || phrase.endToken > tokens.size())
        return std::nullopt;
    DateMatch match;
    const qsizetype location = tokens[phrase.firstToken].start;
    match.range = TextRange{location, tokens[phrase.endToken - 1].end - location};
    match.allDay = phrase.allDay;
    match.hasDay = phrase.day.has_value();
    match.timeZone = phrase.timeZone;

    if (!phrase.day && !phrase.time && !phrase.allDay) {
        if (!phrase.length)
            return std::nullopt;
        match.kind = DateMatchKind::duration;
        match.duration = totalSeconds(*phrase.length);
        return match;
    }

    const auto reference = today();
    if (!reference)
        return std::nullopt;
    const Calendar& calendar = calendar_;
    const CivilDay today{reference->year, reference->month, reference->day};
    const DayContext todayContext{today, reference->weekday};
    const auto day =
        phrase.day ? resolveDay(*phrase.day, todayContext, calendar) : std::optional(today);
    if (!day)
        return std::nullopt;

    std::optional<Date> start;
    std::optional<Date> end;
    if (phrase.lastDay) {
        // The end is exclusive: "Dec 30 - Jan 2" ends on 3 January, so the last day is counted
        // whole.
        const auto last = resolveLastDay(*phrase.lastDay, todayContext, *day, calendar);
        const auto dayAfterLast = last ? addingDays(calendar, *last, 1) : std::nullopt;
        start = instant(calendar, *day);
        end = dayAfterLast ? instant(calendar, *dayAfterLast) : std::nullopt;
        if (!end)
            return std::nullopt;
        match.kind = DateMatchKind::range;
    } else if (phrase.time) {
        // The named zone applies only to turning clock times into instants; today and the day sums
        // stay in the calendar's own zone.
        const Calendar clock = phrase.timeZone ? calendar.withTimeZone(*phrase.timeZone) : calendar;
        start = instant(clock, *day, *phrase.time);
        match.hasTime = true;
        match.kind = phrase.day ? DateMatchKind::dateAndTime : DateMatchKind::time;
        if (phrase.endTime) {
            // For "22:00-01:00", 3600 <= 79200 puts the end on the next day. Equal times do so
            // too, so the range is never empty.
            const bool nextDay = phrase.endTime->secondsIntoDay() <= phrase.time->secondsIntoDay();
            const auto endDay = nextDay ? addingDays(calendar, *day, 1) : day;
            end = endDay ? instant(clock, *endDay, *phrase.endTime) : std::nullopt;
            if (!end)
                return std::nullopt;
            match.kind = DateMatchKind::range;
        }
    } else {
        start = instant(calendar, *day);
        match.kind = phrase.day ? DateMatchKind::date : DateMatchKind::allDay;
    }
    // None of the branches above checks the start, so this must come before it is dereferenced.
    if (!start)
        return std::nullopt;
    // A written end wins over a length.
    if (!end && phrase.length) {
        end = adding(*phrase.length, *start, calendar);
        if (!end)
            return std::nullopt;
    }
    match.date = start;
    if (end) {
        match.endDate = end;
        // Measured between the two instants, so a single day on which clocks go forward an hour
        // gives 82800, unlike the fixed 86400 of a length standing alone.
        match.duration = end->secondsSince(*start);
    }
    return match;
}

} // namespace orvo::platform::datadetector
