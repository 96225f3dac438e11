// Conversion between a recurrence rule and Microsoft Graph's recurrence object: a "pattern"
// and a "range". Every rule of ours is written out whole; an object is read only when it has
// one of the shapes a rule of ours can hold.
#include "RoridoDizi/Recurrence/EventRecurrence.h"

#include <QJsonArray>
#include <QJsonValue>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvo::core {

using platform::Calendar;
using platform::CalendarComponent;
using platform::Date;

namespace {

// Indexed by weekday number - 1 (1 = Sunday).
const char* const kWeekdayNames[] = {"sunday",   "monday", "tuesday", "wednesday",
                                     "thursday", "friday", "saturday"};

// One table serves both directions: indexName looks up by ordinal, indexOrdinal by word. Ordinals
// and words must each stay unique.
struct IndexName {
    int ordinal;
    const char* name;
};
constexpr IndexName kIndexNames[] = {
    {1, "first"}, {2, "second"}, {3, "third"}, {4, "fourth"}, {-1, "last"}};

// The range check protects the table access: weekday 1 reads entry 0 and weekday 7 reads entry 6.
std::optional<QString> weekdayName(int weekday) {
    if (weekday < 1 || weekday > 7)
        return std::nullopt;
    return QString::fromLatin1(kWeekdayNames[weekday - 1]);
}

// The comparison is case-sensitive and the table is in lower case, so the caller has to lower the
// name first, as recognisedDays does.
std::optional<int> weekdayNumber(const QString& lowerCaseName) {
    for (int weekday = 1; weekday <= 7; ++weekday) {
        if (lowerCaseName == QLatin1String(kWeekdayNames[weekday - 1]))
            return weekday;
    }
    return std::nullopt;
}

// An ordinal missing from the table, such as 0 or 5, is written as "first", so the pattern always
// carries an index word.
QString indexName(int ordinal) {
    for (const IndexName& index : kIndexNames) {
        if (index.ordinal == ordinal)
            return QString::fromLatin1(index.name);
    }
    return QStringLiteral("first");
}

// Words must match exactly, including case. None covers both a value that is not text and an
// unknown word; fromGraph then uses 1.
std::optional<int> indexOrdinal(const QJsonValue& value) {
    if (!value.isString())
        return std::nullopt;
    for (const IndexName& index : kIndexNames) {
        if (value.toString() == QLatin1String(index.name))
            return index.ordinal;
    }
    return std::nullopt;
}

// A JSON number that is a whole number within range; JSON has no integers of its own.
std::optional<int> integerValue(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // All of these checks must come before the cast, because converting a double that does not fit
    // into an int is undefined behaviour. 2.0 passes and gives 2; 2.5, infinities and 3000000000
    // give none.
    if (!std::isfinite(number) || std::trunc(number) != number ||
        number < static_cast<double>(std::numeric_limits<int>::min()) ||
        number > static_cast<double>(std::numeric_limits<int>::max()))
        return std::nullopt;
    return static_cast<int>(number);
}

// A decimal integer with an optional leading sign and nothing else, not even blanks.
std::optional<int> signedDecimal(QStringView text) {
    // The sign is removed only for the digit check; the conversion below still reads the full
    // text, so "-5" is checked as "5" and returned as -5.
    const QStringView digits =
        !text.isEmpty() && (text.front() == u'+' || text.front() == u'-') ? text.mid(1) : text;
    // all_of is true for an empty range, so a lone "+" or an empty text needs the separate isEmpty
    // test.
    if (digits.isEmpty() ||
        !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool ok = false;
    // Digits alone do not guarantee a fit: "99999999999" passes the check above, but toInt reports
    // failure and the result is none.
    const int value = text.toInt(&ok, 10);
    return ok ? std::optional(value) : std::nullopt;
}

QJsonArray weekdayNames(const std::vector<int>& weekdays) {
    QJsonArray names;
    for (int weekday : weekdays) {
        if (const auto name = weekdayName(weekday))
            names.append(*name);
    }
    return names;
}

// Expects a rule already completed by resolved, as graphJSON passes it. The start is used here
// only as a fallback for a missing day of the month or month.
QJsonObject patternOf(const EventRecurrence& rule, Date start, const Calendar& calendar) {
    using Frequency = EventRecurrence::Frequency;
    // An interval below one, possible only by assigning the field, is no valid Graph pattern.
    QJsonObject pattern{{QStringLiteral("interval"), std::max(rule.interval, 1)}};
    switch (rule.frequency) {
    case Frequency::daily:
        pattern.insert(QStringLiteral("type"), QStringLiteral("daily"));
        return pattern;
    case Frequency::weekly:
        pattern.insert(QStringLiteral("type"), QStringLiteral("weekly"));
        pattern.insert(QStringLiteral("daysOfWeek"), weekdayNames(rule.weekdays));
        // With an interval above 1, the first day of the week decides which days share a week.
        // Take every second week on Tuesday and Sunday, starting on a Tuesday: if weeks begin on
        // Monday, the Sunday five days later is in the same week and counts; if they begin on
        // Sunday, it opens the skipped week.
        pattern.insert(QStringLiteral("firstDayOfWeek"),
                       weekdayName(calendar.firstWeekday()).value_or(QString()));
        return pattern;
    case Frequency::monthly:
    case Frequency::yearly:
        break;
    }
    const bool yearly = rule.frequency == Frequency::yearly;
    // The n-th weekday is tested first because it wins over the day of the month. The choice also
    // sets the type word, which has to agree with the fields that follow.
    if (rule.nthWeekday) {
        pattern.insert(QStringLiteral("type"), yearly ? QStringLiteral("relativeYearly")
                                                      : QStringLiteral("relativeMonthly"));
        pattern.insert(QStringLiteral("daysOfWeek"), weekdayNames({rule.nthWeekday->weekday}));
        pattern.insert(QStringLiteral("index"), indexName(rule.nthWeekday->ordinal));
    } else {
        pattern.insert(QStringLiteral("type"), yearly ? QStringLiteral("absoluteYearly")
                                                      : QStringLiteral("absoluteMonthly"));
        pattern.insert(QStringLiteral("dayOfMonth"),
                       rule.dayOfMonth.value_or(calendar.component(CalendarComponent::day, start)));
    }
    // The month goes into both yearly types, absolute and relative, and into neither monthly one.
    if (yearly)
        pattern.insert(QStringLiteral("month"),
                       rule.month.value_or(calendar.component(CalendarComponent::month, start)));
    return pattern;
}

// The start day and the time zone come from the same calendar and belong together: the same
// instant can be a different day in another zone.
QJsonObject rangeOf(const EventRecurrence& rule, Date start, const Calendar& calendar) {
    QJsonObject range{
        {QStringLiteral("startDate"), EventRecurrence::graphDay(start, calendar)},
        {QStringLiteral("recurrenceTimeZone"), calendar.timeZone().identifier()},
    };
    switch (rule.end.kind()) {
    case EventRecurrence::End::Kind::until:
        range.insert(QStringLiteral("type"), QStringLiteral("endDate"));
        // Graph takes the last day as a plain date, so the until date is written directly, without
        // the end-of-day instant that the local store needs.
        range.insert(QStringLiteral("endDate"),
                     EventRecurrence::graphDay(*rule.end.untilDate(), calendar));
        break;
    case EventRecurrence::End::Kind::count:
        range.insert(QStringLiteral("type"), QStringLiteral("numbered"));
        range.insert(QStringLiteral("numberOfOccurrences"),
                     std::max(*rule.end.occurrenceCount(), 1));
        break;
    case EventRecurrence::End::Kind::never:
        range.insert(QStringLiteral("type"), QStringLiteral("noEnd"));
        break;
    }
    return range;
}

// None when the range names an end date that cannot be read.
std::optional<EventRecurrence::End> endOf(const QJsonObject& range, const Calendar& calendar) {
    const QJsonValue type = range.value(QStringLiteral("type"));
    if (type == QJsonValue(QStringLiteral("endDate"))) {
        const QJsonValue endDate = range.value(QStringLiteral("endDate"));
        const auto day = endDate.isString()
                             ? EventRecurrence::graphDay(endDate.toString(), calendar)
                             : std::nullopt;
        // Refusing here makes fromGraph reject the whole object; falling through would turn a
        // series that ends into an endless one.
        if (!day)
            return std::nullopt;
        return EventRecurrence::End::until(*day);
    }
    // A missing, fractional or non-numeric count is read as a single occurrence.
    if (type == QJsonValue(QStringLiteral("numbered")))
        return EventRecurrence::End::count(
            integerValue(range.value(QStringLiteral("numberOfOccurrences"))).value_or(1));
    // Any other type lands here, and so does an absent range, which arrives as an empty object.
    return EventRecurrence::End::never();
}

// Unknown names are skipped one by one, but a single entry that is not text empties the whole
// result: ["Monday", "holiday"] gives {2}, ["Monday", 3] gives {}. Order and duplicates are kept
// as they come; for weekly rules the constructor sorts and deduplicates.
std::vector<int> recognisedDays(const QJsonValue& value) {
    std::vector<int> days;
    const QJsonArray names = value.toArray();
    if (!value.isArray() ||
        !std::all_of(names.begin(), names.end(), [](const QJsonValue& v) { return v.isString(); }))
        return days;
    for (const QJsonValue& name : names) {
        if (const auto weekday = weekdayNumber(name.toString().toLower()))
            days.push_back(*weekday);
    }
    return days;
}

// Distinguishes a number out of range from no number at all: with limits 1 and 31, 45 becomes 31,
// while 2.5, text or a missing value stays none and leaves the field open.
std::optional<int> clampedInteger(const QJsonValue& value, int low, int high) {
    const auto number = integerValue(value);
    return number ? std::optional(std::clamp(*number, low, high)) : std::nullopt;
}

} // namespace

// Both halves are built from the same resolved rule and the same start, so the start date in the
// range fits the days named in the pattern.
QJsonObject EventRecurrence::graphJSON(Date start, const Calendar& calendar) const {
    const EventRecurrence rule = resolved(start, calendar);
    return QJsonObject{
        {QStringLiteral("pattern"), patternOf(rule, start, calendar)},
        {QStringLiteral("range"), rangeOf(rule, start, calendar)},
    };
}

// Reads all fields leniently up front, then lets the type choose which ones count, so a stray
// dayOfMonth in a weekly pattern has no effect. Days or months missing from the object stay open
// in the result and are not filled in here.
std::optional<EventRecurrence> EventRecurrence::fromGraph(const QJsonObject& recurrence,
                                                          const Calendar& calendar) {
    const QJsonValue patternValue = recurrence.value(QStringLiteral("pattern"));
    const QJsonObject pattern = patternValue.toObject();
    const QJsonValue typeValue = pattern.value(QStringLiteral("type"));
    // toObject yields an empty object for any other kind of value, so the lookup of the type above
    // is harmless and both checks can be made together.
    if (!patternValue.isObject() || !typeValue.isString())
        return std::nullopt;
    const QString type = typeValue.toString();
    // Missing, fractional, zero and negative intervals all end up as 1.
    const int interval =
        std::max(integerValue(pattern.value(QStringLiteral("interval"))).value_or(1), 1);
    const std::vector<int> days = recognisedDays(pattern.value(QStringLiteral("daysOfWeek")));
    const auto end = endOf(recurrence.value(QStringLiteral("range")).toObject(), calendar);
    if (!end)
        return std::nullopt;
    const int ordinal = indexOrdinal(pattern.value(QStringLiteral("index"))).value_or(1);
    const auto dayOfMonth = clampedInteger(pattern.value(QStringLiteral("dayOfMonth")), 1, 31);
    const auto month = clampedInteger(pattern.value(QStringLiteral("month")), 1, 12);

    if (type == u"daily")
        return EventRecurrence(Frequency::daily, interval, {}, std::nullopt, std::nullopt,
                               std::nullopt, *end);
    if (type == u"weekly")
        return EventRecurrence(Frequency::weekly, interval, days, std::nullopt, std::nullopt,
                               std::nullopt, *end);
    if (type == u"absoluteMonthly")
        return EventRecurrence(Frequency::monthly, interval, {}, dayOfMonth, std::nullopt,
                               std::nullopt, *end);
    if (type == u"absoluteYearly")
        return EventRecurrence(Frequency::yearly, interval, {}, dayOfMonth, std::nullopt, month,
                               *end);
    if (type == u"relativeMonthly" || type == u"relativeYearly") {
        // NthWeekday holds one weekday, so a relative pattern over several, such as the first of
        // Monday to Friday, is refused, as is one without a recognised day.
        if (days.size() != 1)
            return std::nullopt;
        const NthWeekday nth{days.front(), ordinal};
        if (type == u"relativeMonthly")
            return EventRecurrence(Frequency::monthly, interval, {}, std::nullopt, nth,
                                   std::nullopt, *end);
        return EventRecurrence(Frequency::yearly, interval, {}, std::nullopt, nth, month, *end);
    }
    return std::nullopt;
}

// The fields are taken in the given calendar, so the day depends on it. The zero padding matters
// to the reader below, which relies on a full date being ten characters long.
QString EventRecurrence::graphDay(Date date, const Calendar& calendar) {
    const auto fields = calendar.components(
        {CalendarComponent::year, CalendarComponent::month, CalendarComponent::day}, date);
    return QString::asprintf("%04d-%02d-%02d", fields.year.value_or(0), fields.month.value_or(1),
                             fields.day.value_or(1));
}

std::optional<Date> EventRecurrence::graphDay(const QString& text, const Calendar& calendar) {
    std::vector<int> numbers;
    // Ten characters cover the date part, so "2026-03-10T09:00:00" is cut to "2026-03-10" and
    // gives 2026, 3 and 10. A piece that is not a plain number is dropped, and the count check
    // below then fails: "2026-03-xx" leaves two numbers and gives none.
    for (QStringView piece : QStringView(text).left(10).split(u'-', Qt::SkipEmptyParts)) {
        if (const auto number = signedDecimal(piece))
            numbers.push_back(*number);
    }
    if (numbers.size() != 3)
        return std::nullopt;
    platform::DateComponents day;
    day.year = numbers[0];
    day.month = numbers[1];
    day.day = numbers[2];
    return calendar.date(day);
}

} // namespace orvo::core
